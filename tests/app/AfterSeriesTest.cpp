// The instructor's work after a real series: the console's main frame shoots an exercise
// against the simulated trainer on Ports/COM1, then the shots are reviewed, the result printed
// to PDF and stored, and qorw-cli finds it in the archive by its name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "support/AnsweringDialogs.h"
#include "cli/CliRun.h"
#include "config/FrameDialogs.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "sim/TrainerSim.h"
#include "support/PdfPages.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/QorPrintDialog.h"
#include "targets/ShotReviewPanel.h"
#include "targets/TargetType.h"
#include "targets/ViewShootsDialog.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

namespace {

// Target 1 of an extended unit fires every 400 ms for a minute, at three raw positions in turn,
// all near the centre of the sport target.
std::string ShotScript() {
    std::string script;
    const int xs[] = {0, 100, -200};
    for (int t = 200, i = 0; t < 60000; t += 400, ++i) {
        const std::string x = std::to_string(xs[i % 3]);
        script += std::to_string(t) + " 1 1 " + x + " 0 4000 shot\n";
        script += std::to_string(t + 100) + " 1 1 " + x + " 0 4000\n";
    }
    return script;
}

}  // namespace

TEST(AfterSeries, ReviewPrintAndStoreAResultShotAgainstTheSimulator) {
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    keys::Clear();
    home.Write("Ports/.keep", "");
    sim::SimConfig config;
    config.kind = sim::UnitKind::extendedOne;
    config.targets = {true, false, false, false, false};
    auto script = std::make_unique<sim::ScriptSource>();
    std::string error;
    ASSERT_TRUE(script->Parse(ShotScript(), &error)) << error;
    sim::TrainerSim trainer(config, std::move(script));
    ASSERT_TRUE(trainer.StartOnPty(home.File("Ports/COM1"), &error)) << error;

    // Three shots, or ten seconds: the series ends by itself.
    home.Write("Exercises/Три выстрела.exc", "TargetTypes = 2\nTime = 10\nNumShoots = 3\n");
    SetDefaultSettings(g_settings);
    g_settings.SerialPort = 1;
    InitZeroingTable();
    BuildTargetTypeList();
    ResetLinkData();
    ASSERT_EQ(DetectTargets(), 0) << "the simulated trainer answers on COM1";

    qorw::test::AnsweringDialogs dialogs;
    dialogs.exercise = home.File("Exercises/Три выстрела.exc");
    CMainFrame frame(&dialogs);
    frame.resize(1000, 700);
    frame.show();
    frame.LoadExercise();
    QTimer guard;  // only against a series that would not end
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { CExercise::RequestStop(); });
    guard.start(30000);
    frame.StartShooting();
    guard.stop();
    trainer.Stop();
    const ShooterResult& shot = frame.Exercise()->Stored(0, 0);
    ASSERT_EQ(shot.shots, 3) << "the series ended with its three shots";
    EXPECT_NE(shot.shotList[0].x, shot.shotList[1].x) << "the shots landed where the trainer said, apart";

    // Review: the last shot of the three.
    QString reviewText;
    dialogs.modal = [&](QDialog& d) {
        auto& review = dynamic_cast<CDialogViewShoots&>(d);
        review.show();
        review.panel->next->click();
        review.panel->next->click();
        reviewText = review.panel->text->text();
        frame.grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "after-series-review.png"));
        review.exit->click();
        return review.result();
    };
    frame.CommandAction(CMainFrame::kReviewShots)->trigger();
    EXPECT_EQ(reviewText, "Красным цветом выделен выстрел N 3");

    // Print to PDF with the name typed in, then store the same entry.
    const auto enter = [](QDialog& d) {
        auto& record = dynamic_cast<CQorPrint&>(d);
        record.shooter->setEditText("Сидоров С.С.");
        record.group->setEditText("Взвод 2");
        record.grade->setText("5");
        record.ok->click();
        return record.result();
    };
    dialogs.pdf = qorw::test::TestOutputDir() + "after-series.pdf";
    dialogs.modal = enter;
    frame.CommandAction(CMainFrame::kPrintTarget)->trigger();
    qorw::test::PdfPageToPng(dialogs.pdf, qorw::test::TestOutputDir() + "after-series");
    const std::vector<qorw::test::PdfPage> pages = qorw::test::ReadPdfPages(dialogs.pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Find("Сидоров"), nullptr);
    const auto shotsLine = pages[0].Line(pages[0].Find("Выстрелов:")->yMin);
    EXPECT_EQ(shotsLine.back().text, "3");

    dialogs.modal = [](QDialog& d) {
        auto& record = dynamic_cast<CQorPrint&>(d);
        EXPECT_EQ(record.shooter->currentText(), "Сидоров С.С.") << "the printed entry stays with the result";
        record.ok->click();
        return record.result();
    };
    frame.CommandAction(CMainFrame::kSaveToArchive)->trigger();
    EXPECT_TRUE(messages.Messages().empty());
    frame.close();

    const qorw::test::CliResult list = qorw::test::RunCli("archive list --home '" + home.Path() + "'");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("1\tСидоров С.С.\tВзвод 2\t"), std::string::npos) << list.out;
    const qorw::test::CliResult print =
        qorw::test::RunCli("archive print 1 --pdf '" + home.File("снова.pdf") + "' --home '" + home.Path() + "'");
    ASSERT_EQ(print.status, 0) << print.err;
    const std::vector<qorw::test::PdfPage> again = qorw::test::ReadPdfPages(home.File("снова.pdf"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].Find("Сидоров"), nullptr);
}
