// Command 4004 "Пристрелка" on the main frame: one zeroing dialog at a time, at the top-left of
// the client area, with the loaded exercise's zeroing file, and every menu greyed while it is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "support/AnsweringDialogs.h"
#include "config/ExerciseListDialog.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/SimLink.h"
#include "platform/KeyState.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"
#include "zeroing/DialogPreShoot.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

namespace {

struct ZeroingCommand : ::testing::Test {
    ZeroingCommand() {
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        home.Write("Exercises/Тир.exc", "TargetTypes = 2\nCalibrationFile = Тир 2\n");
        home.Write("Exercises/Чужой.exc", "TargetTypes = 2\nCalibrationFile = ../Тир 2\n");
        SetDefaultSettings(g_settings);
        BuildTargetTypeList();
        ResetLinkData();
        keys::Clear();
        frame.resize(1000, 700);
        frame.show();
    }
    ~ZeroingCommand() override { frame.close(); }

    // Opens the dialog through the menu and returns its file line.
    QString OpenAndReadFileLine() {
        frame.CommandAction(CMainFrame::kZeroing)->trigger();
        CDialogPreShoot* dialog = frame.Zeroing();
        if (!dialog) return {};
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Файл пристрелки: "))) return label->text();
        return {};
    }
    void CloseWithoutSaving() {
        for (QPushButton* b : frame.Zeroing()->findChildren<QPushButton*>())
            if (b->accessibleName() == QStringLiteral("Выход без сохранения")) b->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<QAction*> TopLevel() {
        std::vector<QAction*> items;
        for (QAction* a : frame.menuBar()->actions())
            if (!a->isSeparator()) items.push_back(a);
        return items;
    }

    test::TempHome home;
    test::RecordingMessageSink messages;
    test::AnsweringDialogs dialogs;
    CMainFrame frame{&dialogs};
};

}  // namespace

TEST_F(ZeroingCommand, OneDialogAtTheTopLeftWithTheMenusGreyedUntilItCloses) {
    std::map<QAction*, bool> before;
    for (QAction* a : TopLevel()) before[a] = a->isEnabled();
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kZeroing)->isEnabled());

    EXPECT_EQ(OpenAndReadFileLine(), "Файл пристрелки: нет") << "no exercise, no zeroing file";
    CDialogPreShoot* dialog = frame.Zeroing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), frame.Workspace()->mapToGlobal(QPoint(0, 0)));
    for (QAction* a : TopLevel()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    frame.OpenZeroing();
    EXPECT_EQ(frame.Zeroing(), dialog) << "one at a time";

    CloseWithoutSaving();
    EXPECT_EQ(frame.Zeroing(), nullptr);
    for (QAction* a : TopLevel()) EXPECT_EQ(a->isEnabled(), before[a]) << a->text().toStdString();

    // Closing the console closes an open zeroing dialog with it.
    OpenAndReadFileLine();
    frame.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.Zeroing(), nullptr);
}

// Choosing an exercise in the list closes the loaded one and with it the link a zeroing series
// polls: the list waits, as it does during a series, until the zeroing dialog closes.
TEST_F(ZeroingCommand, TheExerciseListWaitsWhileTheDialogIsOpen) {
    frame.ShowExerciseList();
    ASSERT_NE(frame.ExerciseList(), nullptr);
    EXPECT_TRUE(frame.ExerciseList()->isEnabled());
    OpenAndReadFileLine();
    ASSERT_NE(frame.Zeroing(), nullptr);
    EXPECT_FALSE(frame.ExerciseList()->isEnabled());
    CloseWithoutSaving();
    EXPECT_TRUE(frame.ExerciseList()->isEnabled());
}

TEST_F(ZeroingCommand, TheLoadedExerciseNamesTheFileUnlessItPointsElsewhere) {
    dialogs.exercise = home.File("Exercises/Тир.exc");
    frame.LoadExercise();
    ASSERT_TRUE(frame.ExerciseMenuShown());
    EXPECT_EQ(OpenAndReadFileLine(), "Файл пристрелки: \"Тир 2.pr\"");
    CloseWithoutSaving();

    dialogs.exercise = home.File("Exercises/Чужой.exc");
    frame.LoadExercise();
    EXPECT_EQ(OpenAndReadFileLine(), "Файл пристрелки: нет");
    CloseWithoutSaving();
}

// The whole road through the console: the menu command, a centre series against the simulated
// unit ended by Space, and a picture of the console with the dialog and its series windows.
TEST(ZeroingCommandOnTheRange, ACentreSeriesFromTheMenu) {
    test::SimLink link(test::UnitConfig(sim::UnitKind::basic, "1"));
    InitZeroingTable();
    BuildTargetTypeList();
    ASSERT_EQ(DetectTargets(), 0);
    g_settings.RoundGun = 0;
    keys::Clear();
    test::RecordingSoundPlayer sounds;
    test::AnsweringDialogs dialogs;
    CMainFrame frame(&dialogs);
    frame.resize(1200, 800);
    frame.show();
    frame.CommandAction(CMainFrame::kZeroing)->trigger();
    CDialogPreShoot* dialog = frame.Zeroing();
    ASSERT_NE(dialog, nullptr);

    const auto unit = [&](auto f) { return link.sim.WithUnit(f); };
    QImage picture;
    int step = 0, polls = 0;
    QTimer script;
    QObject::connect(&script, &QTimer::timeout, [&] {
        switch (step) {
            case 0:  // the series has begun: aim a little right of and below the centre
                if (!unit([](sim::TrainerUnit& u) { return u.Lit(1); })) return;
                unit([](sim::TrainerUnit& u) { u.SetReading(1, 1, sim::Reading{200, 120, 4000}); });
                polls = unit([](sim::TrainerUnit& u) { return u.Polls(1); });
                break;
            case 1:
                if (unit([](sim::TrainerUnit& u) { return u.Polls(1); }) < polls + 20) return;
                unit([](sim::TrainerUnit& u) { u.RaiseShot(1, 1); });
                break;
            case 2:
                if (dialog->SeriesShots() < 1) return;
                picture = frame.grab().toImage();
                {
                    QPainter p(&picture);
                    p.drawPixmap(dialog->pos() - frame.pos(), dialog->grab());
                }
                keys::SetDown(Key::Space, true);
                break;
            case 3:
                keys::SetDown(Key::Space, false);
                script.stop();
                break;
        }
        ++step;
    });
    script.start(1);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->accessibleName() == QStringLiteral("Центр мишени")) b->click();
    EXPECT_EQ(step, 4);
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -5, 1e-9);
    EXPECT_NEAR(g_zeroingTable[0][0].offsetY, -3, 1e-9);
    picture.save(QString::fromStdString(test::TestOutputDir() + "zeroing-console.png"));
    dialog->close();
}
