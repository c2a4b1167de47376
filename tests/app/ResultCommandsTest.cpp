/*
 * Exercises the result commands of the main window, namely shot review, printing, saving to the
 * archive and the groups dialog, against a loaded two-target exercise with stored shots. The
 * fixture writes unreachable ports and the exercise into a temporary home, resets the global
 * settings so the archive is the local file, loads the exercise through AnsweringDialogs, gives
 * the first shooter of the second target three shots and selects that target. Each test puts a
 * lambda in dialogs.modal that fills and closes whatever modal dialog the command opens, usually
 * built by Record, and then checks messages, status text, PDF pages or archive rows. The server
 * tests use a shared database server and skip when none is available.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "support/AnsweringDialogs.h"
#include "archive/ArchiveOutbox.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "support/PgServer.h"
#include "config/FrameDialogs.h"
#include "config/GroupsDialog.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "support/PdfPages.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/QorPrintDialog.h"
#include "targets/ShotReviewPanel.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"
#include "targets/ViewShootsDialog.h"

using namespace qorw;

namespace {

using qorw::test::AnsweringDialogs;

// The record-and-print dialog filled in as an instructor would, then OK.
std::function<int(QDialog&)> Record(const char* name, const char* group, const char* comment, const char* grade,
                                    bool second = false) {
    // Captures the pointers by value; callers pass string literals, which outlive the dialog.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<CQorPrint&>(d);
        dialog.shooter->setEditText(QString::fromUtf8(name));
        dialog.group->setEditText(QString::fromUtf8(group));
        dialog.comment->setEditText(QString::fromUtf8(comment));
        dialog.grade->setText(QString::fromUtf8(grade));
        // Clicks only when the state differs, so the box ends up as asked whatever the dialog
        // remembered from its last opening.
        if (dialog.second->isChecked() != second) dialog.second->click();
        dialog.ok->click();
        // The dialog's result after OK is what the command sees as the modal answer.
        return dialog.result();
    };
}

// Exercise "Два" (chest figure at 1, sport target at 2) loaded, target 2 selected, and the
// first shooter of target 2 with three shots as after a series.
struct ResultCommandsFixture : ::testing::Test {
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    AnsweringDialogs dialogs;
    // Held by pointer so it is built in SetUp, after the settings and target types are reset, and
    // closed in TearDown.
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override {
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        home.Write("Exercises/Два.exc", "TargetTypes = 1 2\nTime = 0\nNumShoots = 5\n");
        SetDefaultSettings(g_settings);
        // With no server named, saves go to Qorw.db in the home folder.
        g_settings.ArchiveServer.clear();  // the file, unless a test names a server
        BuildTargetTypeList();
        ResetLinkData();
        keys::Clear();
        frame = std::make_unique<CMainFrame>(&dialogs);
        frame->resize(1000, 700);
        frame->show();
        // The path the answering dialogs give when the frame asks for an exercise to open.
        dialogs.exercise = home.File("Exercises/Два.exc");
        frame->LoadExercise();
        ASSERT_NE(frame->Exercise(), nullptr);
        // Shooter 0 of target index 1, the first shooter of target 2.
        ShooterResult& r = frame->Exercise()->Stored(0, 1);
        r.startText = "05.09.24   10:15:30";
        // The third shot has score -1, a miss, which later prints as "пр".
        const ShotRecord shots[] = {{0, 0, 10, 0}, {-30, 0, 7, 0}, {150, 0, -1, 7}};
        for (const ShotRecord& s : shots) {
            r.shotList[r.shots++] = s;
            // Misses add nothing, so the total is 10 + 7 = 17.
            if (s.score > 0) r.totalScore += s.score;
            // The target window is given the same shots so the review and printout match the
            // stored result.
            frame->Exercise()->TargetWindow(1)->AddShot(s.x, s.y, 0);
        }
        // Index 1 selects target 2, as the review title below confirms.
        g_selectedShooter = 1;
    }
    void TearDown() override { frame->close(); }
    void Trigger(int command) { frame->CommandAction(command)->trigger(); }
};

}  // namespace

TEST_F(ResultCommandsFixture, TheCommandsStandEnabledWithAnExerciseAndGroupsInBothMenus) {
    for (int id : {CMainFrame::kReviewShots, CMainFrame::kPrintTarget, CMainFrame::kSaveToArchive,
                   CMainFrame::kGroups})
        EXPECT_TRUE(frame->CommandAction(id)->isEnabled()) << id;
    Trigger(CMainFrame::kCloseExercise);
    // After closing, review is gone with the exercise menu while groups stays in the start menu.
    EXPECT_EQ(frame->CommandAction(CMainFrame::kReviewShots), nullptr);
    ASSERT_NE(frame->CommandAction(CMainFrame::kGroups), nullptr);
    EXPECT_TRUE(frame->CommandAction(CMainFrame::kGroups)->isEnabled());
    // An empty group file is enough for the group to be listed, under its name without the
    // extension.
    home.Write("Groups/Рота.grp", "");
    bool listed = false;
    dialogs.modal = [&](QDialog& d) {
        auto& groups = dynamic_cast<CDialogGroups&>(d);
        listed = groups.groups->count() == 1 && groups.groups->item(0)->text() == "Рота";
        return QDialog::Accepted;
    };
    Trigger(CMainFrame::kGroups);
    EXPECT_TRUE(listed);
}

TEST_F(ResultCommandsFixture, ReviewStepsThroughTheSelectedTargetAndLeavesItsWindowsAsTheyWere) {
    CExerciseStatisticWindow* statistics = frame->Exercise()->StatisticWindow(1);
    // Kept so the test can check that review leaves the statistics window's mode as it found it.
    const StatisticMode before = statistics->DisplayMode();
    dialogs.modal = [&](QDialog& d) {
        auto& review = dynamic_cast<CDialogViewShoots&>(d);
        EXPECT_EQ(review.windowTitle(), "Просмотр выстрелов мишени номер 2");
        EXPECT_EQ(statistics->DisplayMode(), StatisticMode::Review);
        review.panel->next->click();
        review.panel->next->click();
        // Review starts at shot 1, so two steps forward highlight shot 3.
        EXPECT_EQ(review.panel->text->text(), "Красным цветом выделен выстрел N 3");
        EXPECT_EQ(statistics->Figures().shots, 3);
        review.exit->click();
        return review.result();
    };
    Trigger(CMainFrame::kReviewShots);
    // Exactly one modal dialog opened for the review.
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(statistics->DisplayMode(), before);
}

TEST_F(ResultCommandsFixture, PrintingTheCheckedSecondShooterPrintsItsEmptyResult) {
    dialogs.pdf = qorw::test::TestOutputDir() + "frame-print-second.pdf";
    // The second-shooter box is checked, so the entered name goes to shooter 1 of the target.
    dialogs.modal = Record("Петров П.П.", "Взвод 2", "", "", true);
    Trigger(CMainFrame::kPrintTarget);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(frame->Exercise()->Stored(1, 1).shooterName, "Петров П.П.");
    EXPECT_EQ(frame->Exercise()->Stored(0, 1).shooterName, "");
    const std::vector<qorw::test::PdfPage> pages = qorw::test::ReadPdfPages(dialogs.pdf);
    ASSERT_EQ(pages.size(), 1u);
    const qorw::test::PdfWord* shots = pages[0].Find("Выстрелов:");
    ASSERT_NE(shots, nullptr);
    // The words on the same line as "Выстрелов:" are the label and its count.
    const auto line = pages[0].Line(shots->yMin);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].text, "0") << "nobody shot as the second shooter";
    EXPECT_NE(pages[0].Find("Петров"), nullptr);
    EXPECT_NE(pages[0].Find("(2):"), nullptr);

    // The box stays checked for the next opening; unchecked, the first shooter's result prints.
    dialogs.pdf = qorw::test::TestOutputDir() + "frame-print-first.pdf";
    dialogs.modal = [](QDialog& d) {
        auto& dialog = dynamic_cast<CQorPrint&>(d);
        // The box remembered its checked state from the previous print.
        EXPECT_TRUE(dialog.second->isChecked());
        dialog.second->click();
        dialog.shooter->setEditText("Иванов И.И.");
        dialog.ok->click();
        return dialog.result();
    };
    Trigger(CMainFrame::kPrintTarget);
    const std::vector<qorw::test::PdfPage> first = qorw::test::ReadPdfPages(dialogs.pdf);
    ASSERT_EQ(first.size(), 1u);
    // The first shooter's miss appears in the shot row.
    EXPECT_NE(first[0].Find("пр"), nullptr) << "the miss in the shot row";
    // Renders the page to PNG under the test output folder.
    qorw::test::PdfPageToPng(dialogs.pdf, qorw::test::TestOutputDir() + "frame-print-first");
}

TEST_F(ResultCommandsFixture, SavingStoresTheTypedTextsAndGradeInTheArchive) {
    dialogs.modal = Record("Иванов И.И.", "Взвод 1", "Срыв спуска", "4");
    Trigger(CMainFrame::kSaveToArchive);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(frame->PaneText(0), "Результат записан в архив");
    CSQLiteDatabase archive(home.File("Qorw.db"));
    // First() gives 0 when it finds a row.
    ASSERT_EQ(archive.First(), 0);
    EXPECT_EQ(archive.Row().Name1, "Иванов И.И.");
    EXPECT_EQ(archive.Row().Group1, "Взвод 1");
    EXPECT_EQ(archive.Row().Comment, "Срыв спуска");
    EXPECT_EQ(archive.Row().Mark, "4");
    EXPECT_EQ(archive.Row().DateTime, "05.09.24   10:15:30");
    EXPECT_EQ(archive.Row().Execise.substr(0, 8), "2 5 0 3 ");

    // One shooter per target: the checked box still stores the first shooter's result.
    dialogs.modal = Record("Петров П.П.", "", "", "", true);
    Trigger(CMainFrame::kSaveToArchive);
    CSQLiteDatabase again(home.File("Qorw.db"));
    EXPECT_EQ(again.Count(), 2);
    ASSERT_EQ(again.First(), 0);
    EXPECT_EQ(again.Row().Name1, "Петров П.П.");
    EXPECT_EQ(again.Row().Execise.substr(0, 8), "2 5 0 3 ");
}

// A server that does not answer loses nothing: the result waits on this computer, the instructor
// hears so, and it reaches the server once the server is back.
TEST_F(ResultCommandsFixture, SavingWhileTheServerIsAwayKeepsTheResultAndSaysSo) {
    test::PgServer& server = test::PgServer::Shared();
    if (!server.Available()) GTEST_SKIP() << server.WhyNot();
    // The database is created while the server runs; stopping it afterwards makes the save fail.
    g_settings.ArchiveServer = server.NewDatabase();
    ASSERT_TRUE(server.Stop());
    dialogs.modal = Record("Иванов И.И.", "Взвод 1", "", "5");
    Trigger(CMainFrame::kSaveToArchive);
    // The server is restarted before any assertion can stop the test, so later tests find it
    // running.
    ASSERT_TRUE(server.Start());
    ASSERT_EQ(messages.Messages().size(), 1u);
    // rfind at position 0 tests that the message starts with the given text.
    EXPECT_EQ(messages.Messages()[0].text.rfind("Сервер архива недоступен. Результат сохранен на этом компьютере", 0), 0u)
        << messages.Messages()[0].text;
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(frame->PaneText(0), "Результат ждет отправки на сервер архива");

    // Sends the results that waited on this computer now that the server answers again.
    const SyncOutcome sent = SyncOutbox(g_settings.ArchiveServer);
    EXPECT_EQ(sent.sent, 1) << sent.error;
    const std::unique_ptr<ArchiveDatabase> archive = OpenArchive(g_settings.ArchiveServer);
    ASSERT_EQ(archive->First(), 0);
    EXPECT_EQ(archive->Row().Name1, "Иванов И.И.");
    EXPECT_EQ(archive->Row().Mark, "5");
}

// The server tests above rest on a database of their own: one the server did not create is
// told with the server's words, and one it did create is there.
TEST(TestServerDatabase, ADatabaseTheServerDidNotCreateIsToldWhy) {
    test::PgServer& server = test::PgServer::Shared();
    if (!server.Available()) GTEST_SKIP() << server.WhyNot();
    // Stopped before creating, so the creation must fail.
    ASSERT_TRUE(server.Stop());
    std::string error;
    const std::string absent = server.NewDatabase(&error);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(error.rfind("CREATE DATABASE archive", 0), 0u) << error;
    // The error is longer than the command prefix alone, so the server's own words follow it.
    EXPECT_GT(error.size(), std::string("CREATE DATABASE archive1: ").size()) << "and the server's words";
    EXPECT_FALSE(server.Exec(absent, "SELECT 1"));

    // With the server restarted, a new database is created and answers queries.
    const std::string address = server.NewDatabase(&error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(server.Exec(address, "SELECT 1", &error)) << error;
}

TEST_F(ResultCommandsFixture, SavingStoresTheAimTracesBesideTheRow) {
    ShooterResult& r = frame->Exercise()->Stored(0, 1);
    // Two trace slots, and only the second is filled, so the first must come back empty.
    r.shotTraces.resize(2);
    r.shotTraces[1].shotTimeMs = 2500;
    r.shotTraces[1].points = {{-10, 1, 2}, {0, 1.5f, 2.5f}, {10, 2, 3}};
    dialogs.modal = Record("Иванов И.И.", "", "", "");
    Trigger(CMainFrame::kSaveToArchive);
    EXPECT_TRUE(messages.Messages().empty());
    CSQLiteDatabase archive(home.File("Qorw.db"));
    ASSERT_EQ(archive.First(), 0);
    int shooter = 0;
    std::vector<StoredShotTrace> stored;
    // Traces are looked up by the code of the archive row just written.
    ASSERT_EQ(LoadShotTraces(home.File("Qorw.db"), archive.Code(), shooter, stored), TraceLoad::found);
    EXPECT_EQ(shooter, 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].trace.Empty());
    EXPECT_EQ(stored[1].trace.points.size(), 3u);
    EXPECT_EQ(stored[1].trace.shotTimeMs, 2500);
}

TEST_F(ResultCommandsFixture, AFailedSaveSaysWhyAndKeepsTheEntry) {
    // A directory at the database path makes SQLite fail to open it.
    std::filesystem::create_directory(home.File("Qorw.db"));  // no database can live there
    dialogs.modal = Record("Иванов И.И.", "Взвод 1", "", "5");
    Trigger(CMainFrame::kSaveToArchive);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("Результат не записан в архив"), std::string::npos);
    // The message carries SQLite's own reason.
    EXPECT_NE(messages.Messages()[0].text.find("unable to open database"), std::string::npos)
        << messages.Messages()[0].text;
    EXPECT_NE(frame->PaneText(0), "Результат записан в архив");
    bool prefilled = false;
    // Rejecting the dialog stores nothing; the callback only checks what it was prefilled with.
    dialogs.modal = [&](QDialog& d) {
        auto& dialog = dynamic_cast<CQorPrint&>(d);
        prefilled = dialog.shooter->currentText() == "Иванов И.И." && dialog.grade->text() == "5";
        return int(QDialog::Rejected);
    };
    Trigger(CMainFrame::kSaveToArchive);
    EXPECT_TRUE(prefilled) << "the next try starts from what was typed";
}

// Target 1 had no series that reached its unit (no trainer, or its port taken by another
// console): there is only an empty form, with or without the time the series was started.
TEST_F(ResultCommandsFixture, AResultOfASeriesThatNeverHeardItsTargetIsNotStored) {
    const struct Case {
        const char* what;
        const char* startText;
    } cases[] = {
        {"no series started", ""},
        {"a series started without its unit", "05.09.24   10:20:00"},
    };
    // Index 0 selects target 1, which has no shots in the fixture.
    g_selectedShooter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gives the empty result a different start time.
        frame->Exercise()->Stored(0, 0).startText = c.startText;
        dialogs.modal = Record("Иванов И.И.", "Взвод 1", "", "5");
        const size_t before = messages.Messages().size();
        Trigger(CMainFrame::kSaveToArchive);
        ASSERT_EQ(messages.Messages().size(), before + 1);
        EXPECT_NE(messages.Messages().back().text.find("мишень 1 не ответила"), std::string::npos)
            << messages.Messages().back().text;
        EXPECT_NE(frame->PaneText(0), "Результат записан в архив");
    }
    CSQLiteDatabase archive(home.File("Qorw.db"));
    // Neither case added a row to the archive.
    EXPECT_EQ(archive.Count(), 0);

    // The result with shots beside it is stored as before.
    g_selectedShooter = 1;
    // Reuses the last Record answer, now for target 2 and its shots.
    Trigger(CMainFrame::kSaveToArchive);
    EXPECT_EQ(frame->PaneText(0), "Результат записан в архив");
}
