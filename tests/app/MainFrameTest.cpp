/*
 * Drives the main window through scripted dialogs, temporary home folders and recording message
 * and sound sinks, and checks its menus, status panes, exercise loading and saving, run state,
 * exercise list and shutdown. FrameFixture fills a fresh home with unreachable ports and two
 * exercise files, resets the global settings, target types, link data and key state, then shows a
 * frame wired to a ScriptedDialogs whose answers each test sets before triggering a command.
 * Several tests rely on the frame swapping between a start menu and an exercise menu, so commands
 * missing from the current menu come back as null actions.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <optional>

#include "config/ExerciseFile.h"
#include "zeroing/DialogPreShoot.h"
#include "config/ExerciseListDialog.h"
#include "config/FrameDialogs.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "config/TotalShots.h"
#include "engine/Exercise.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"

using namespace qorw;

namespace {

// Answers the frame's dialogs as a user would have.
struct ScriptedDialogs : FrameDialogs {
    // Records the folder the frame offered and answers with openAnswer; an empty optional acts as
    // the user pressing Cancel.
    std::optional<std::string> OpenExerciseFile(QWidget*, const std::string& folder) override {
        openFolder = folder;
        return openAnswer;
    }
    // Records the name the frame proposed and answers with saveAnswer, where an empty optional
    // means Cancel.
    std::optional<std::string> SaveExerciseFile(QWidget*, const std::string& initialName,
                                                const std::string&) override {
        saveInitial = initialName;
        return saveAnswer;
    }
    // Counts openings and answers as settingsAnswer: true stands for OK, false for Cancel.
    bool EditSettings(QWidget*) override {
        ++settingsOpened;
        return settingsAnswer;
    }
    std::optional<std::string> openAnswer, saveAnswer;
    bool settingsAnswer = true;
    std::string openFolder, saveInitial;
    int settingsOpened = 0;
};

struct FrameFixture : ::testing::Test {
    FrameFixture() {
        // Each of the 21 port entries, COM0 through COM20, names a path that does not exist, so
        // every attempt to reach a trainer fails at once.
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        // "Два" lists two target types, so loading it opens two target windows and gives Time a
        // value.
        home.Write("Exercises/Два.exc", "TargetTypes = 1 2\nTime = 5\n");
        // "Одна" lists three target types, so its third target window exists at index 2.
        home.Write("Exercises/Одна.exc", "TargetTypes = 0 0 3\n");
        SetDefaultSettings(g_settings);
        // Cleared so that OpenAtStartup has no earlier exercise to load unless a test sets one.
        g_settings.LastExerciseName.clear();
        BuildTargetTypeList();
        ResetLinkData();
        keys::Clear();
        frame.resize(1000, 700);
        frame.show();
    }
    // Counts the target windows currently parented to the workspace, which is how the tests tell
    // whether an exercise is loaded.
    int TargetWindows() { return int(frame.Workspace()->findChildren<CTargetWnd*>().size()); }

    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    ScriptedDialogs dialogs;
    // Declared last, so the frame is built after the dialogs, sinks and home it uses and destroyed
    // before them.
    CMainFrame frame{&dialogs};
};

// Separators are skipped, but the "|" entries of the exercise menu are real actions and stay in
// the list.
QStringList TopLevelTexts(CMainFrame& frame) {
    QStringList texts;
    for (QAction* a : frame.menuBar()->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

}  // namespace

TEST(MainFrame, SixPanesWithTheirWidthsAndTheLinkStatePane) {
    qorw::test::TempHome home;
    CMainFrame frame;
    frame.resize(1000, 700);
    frame.show();
    // Five link states at the start, each a "U0" followed by a space.
    EXPECT_EQ(frame.PaneText(4), "U0 U0 U0 U0 U0 ");
    // Traced from the expected text: states 1, 2 and 3 add O, S and D after the U; 0 and -1 add no
    // letter; each entry ends with its count and a space, as in "UD19 ".
    EXPECT_EQ(CMainFrame::LinkStatesText({1, 2, 3, 0, -1}, {0, 5, 19, 0, 2}), "UO0 US5 UD19 U0 U2 ");
    frame.close();
}

// The panes stand side by side inside the window, and the messages, the link states and the
// per-target numbers fit their panes whole, however many samples wait.
TEST(MainFrame, PanesSideBySideAndTheirWidestTextsFit) {
    qorw::test::TempHome home;
    CMainFrame frame;
    frame.resize(1000, 700);
    frame.show();
    QCoreApplication::processEvents();
    std::array<QLabel*, CMainFrame::kPanes> panes{};
    for (int i = 0; i < CMainFrame::kPanes; ++i) {
        panes[i] = frame.findChild<QLabel*>(QStringLiteral("pane%1").arg(i));
        ASSERT_NE(panes[i], nullptr);
        if (i > 0) {
            // Each pane must start at or after the right edge of the one before it, so none
            // overlaps its neighbour.
            EXPECT_GE(panes[i]->x(), panes[i - 1]->geometry().right()) << "pane " << i;
        }
    }
    // The right edge of the last pane, mapped into the frame, stays within the window width.
    EXPECT_LE(panes[5]->mapTo(&frame, QPoint(panes[5]->width(), 0)).x(), frame.width());
    EXPECT_LE(panes[1]->width(), 500);
    EXPECT_GE(panes[1]->width(), 250);
    EXPECT_EQ(panes[2]->width(), 50);
    EXPECT_GE(panes[4]->width(), 150);
    EXPECT_GE(panes[5]->width(), 180);
    const auto fits = [](QLabel* pane, const QString& text) {
        // A text fits when its advance in the pane's own font is no wider than the pane's contents
        // rectangle.
        return pane->fontMetrics().horizontalAdvance(text) <= pane->contentsRect().width();
    };
    // The widest link-state text: every target in state 3 with a two-digit count.
    EXPECT_TRUE(fits(panes[4], CMainFrame::LinkStatesText({3, 3, 3, 3, 3}, {19, 19, 19, 19, 19})));
    // Five -1 counts, the text pane 5 shows when no exercise is loaded.
    EXPECT_TRUE(fits(panes[5], QStringLiteral("    -1     -1     -1     -1     -1")));
    EXPECT_TRUE(fits(panes[0], QStringLiteral("Результат записан в архив")));
    // The widths above come from a face the console names, the same on every machine: never
    // from the machine's own default (a monospaced one where only the console's fonts are).
    for (QLabel* pane : panes) EXPECT_EQ(QFontInfo(pane->font()).family(), "Liberation Sans");
    // The menu bar uses the same face as the panes.
    EXPECT_EQ(QFontInfo(frame.menuBar()->font()).family(), "Liberation Sans");
    frame.close();
}

TEST_F(FrameFixture, LoadingPutsTheExerciseMenuClosingPutsTheStartMenuBack) {
    EXPECT_EQ(TopLevelTexts(frame),
              (QStringList{"Упражнения", "Пристрелка", "Архив", "Дополнительно", "Выход", "."}));
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kTestCycle)->isEnabled());
    EXPECT_EQ(frame.CommandAction(CMainFrame::kStartShooting), nullptr);

    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.CommandAction(CMainFrame::kLoadExercise)->trigger();
    // The open dialog was offered the Exercises folder of the current home.
    EXPECT_EQ(dialogs.openFolder, home.File("Exercises"));
    EXPECT_TRUE(frame.ExerciseMenuShown());
    EXPECT_EQ(TopLevelTexts(frame), (QStringList{"Упражнение", "|", "Начало стрельбы", "Стоп", "|",
                                                 "Результаты стрельбы", "Пристрелка", "Дополнительно", "Выход"}));
    EXPECT_EQ(frame.CommandAction(CMainFrame::kStartShooting)->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(frame.CommandAction(CMainFrame::kStop)->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kStop)->isEnabled()) << "no series runs yet";
    EXPECT_EQ(frame.CommandAction(CMainFrame::kArchive), nullptr);
    // One target window per type listed in "Два".
    EXPECT_EQ(TargetWindows(), 2);
    // Pane 1 shows the full path of the loaded file.
    EXPECT_EQ(frame.PaneText(1).toStdString(), home.File("Exercises/Два.exc"));
    EXPECT_EQ(frame.PaneText(0), "Упражнение загружено");

    // Cancel changes nothing.
    dialogs.openAnswer.reset();
    frame.CommandAction(CMainFrame::kLoadExercise)->trigger();
    EXPECT_EQ(TargetWindows(), 2);

    frame.CommandAction(CMainFrame::kCloseExercise)->trigger();
    EXPECT_FALSE(frame.ExerciseMenuShown());
    EXPECT_EQ(frame.Exercise(), nullptr);
    EXPECT_EQ(TargetWindows(), 0);
    // With no exercise the per-target pane falls back to -1 for each of its five targets.
    EXPECT_EQ(frame.PaneText(5), "    -1     -1     -1     -1     -1");
    EXPECT_EQ(frame.PaneText(1), "") << "no exercise file is loaded";
    EXPECT_EQ(frame.PaneText(0), "");
}

namespace {
// Reads the name that assistive technology would announce for the given object.
QString AccessibleName(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }
}  // namespace

// Assistive technology names every menu by its title in both menus, and every status pane by
// what it is for, with what it shows as its description.
TEST_F(FrameFixture, MenusAndStatusPanesCarryAccessibleNames) {
    // Run once for the start menu and once for the exercise menu, so every menu in both is
    // checked.
    const auto expectMenusNamed = [&] {
        EXPECT_EQ(AccessibleName(frame.menuBar()), "Главное меню");
        int menus = 0;
        for (QAction* a : frame.menuBar()->actions()) {
            if (!a->menu()) continue;
            ++menus;
            EXPECT_EQ(AccessibleName(a->menu()), a->text());
        }
        EXPECT_GE(menus, 2);
    };
    expectMenusNamed();
    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.CommandAction(CMainFrame::kLoadExercise)->trigger();
    ASSERT_TRUE(frame.ExerciseMenuShown());
    expectMenusNamed();

    // Listed in pane order, pane0 to pane5.
    const QStringList names{"Состояние", "Файл упражнения", "Выстрелы", "Резерв", "Связь с мишенями", "Точки траекторий"};
    for (int i = 0; i < CMainFrame::kPanes; ++i) {
        QLabel* pane = frame.findChild<QLabel*>(QStringLiteral("pane%1").arg(i));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(AccessibleName(pane), names[i]);
        // Each pane's accessible description follows the text it currently shows.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pane)->text(QAccessible::Description), frame.PaneText(i)) << i;
    }
    EXPECT_EQ(frame.PaneText(0), "Упражнение загружено");
}

TEST_F(FrameFixture, StartUpLoadsTheLastExerciseOnlyWhenAsked) {
    g_settings.LastExerciseName = home.File("Exercises/Одна.exc");
    // AutoLoadExercise is still off here, so nothing loads.
    frame.OpenAtStartup();
    EXPECT_FALSE(frame.ExerciseMenuShown());

    g_settings.AutoLoadExercise = 1;
    frame.OpenAtStartup();
    EXPECT_TRUE(frame.ExerciseMenuShown());
    ASSERT_NE(frame.Exercise(), nullptr);
    // "Одна" lists three types, so index 2 is its third window.
    EXPECT_NE(frame.Exercise()->TargetWindow(2), nullptr);

    // A last exercise that cannot be read: menu 132 all the same, no target windows, no message.
    g_settings.LastExerciseName = home.File("Exercises/Нет такого.exc");
    // The file does not exist; the exercise menu still appears.
    frame.OpenAtStartup();
    EXPECT_TRUE(frame.ExerciseMenuShown());
    EXPECT_EQ(TargetWindows(), 0);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(FrameFixture, SavedExerciseIsWhatSettingsOkReloads) {
    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.LoadExercise();
    // Moves and sizes the second target window so the save has a placement to write.
    frame.Exercise()->TargetWindow(1)->setGeometry(600, 10, 200, 220);
    dialogs.saveAnswer = home.File("Exercises/Моё.exc");
    frame.CommandAction(CMainFrame::kSaveExercise)->trigger();
    // The save dialog proposes the path of the exercise currently loaded.
    EXPECT_EQ(dialogs.saveInitial, home.File("Exercises/Два.exc"));
    EXPECT_EQ(g_settings.LastExerciseName, home.File("Exercises/Моё.exc"));
    const std::string saved = home.Read("Exercises/Моё.exc");
    // The window at index 1 is written as "Window 2" with left, top, right and bottom: 600, 10,
    // 600+200=800 and 10+220=230.
    EXPECT_NE(saved.find("Window 2 600 10 800 230 "), std::string::npos) << saved;
    EXPECT_NE(saved.find("Window 1 "), std::string::npos);
    EXPECT_TRUE(messages.Messages().empty());


    dialogs.settingsAnswer = false;
    frame.CommandAction(CMainFrame::kSettings)->trigger();
    // Home starts without a settings file, so an empty read shows nothing was written.
    EXPECT_EQ(home.Read("qorw.cfg"), "");  // cancel: nothing written

    dialogs.settingsAnswer = true;
    frame.CommandAction(CMainFrame::kSettings)->trigger();
    // OK writes the settings, including the exercise just saved as the last one.
    EXPECT_NE(home.Read("qorw.cfg").find("LastExerciseName = " + home.File("Exercises/Моё.exc")), std::string::npos);
    ASSERT_NE(frame.Exercise(), nullptr);
    // OK also reloads the last exercise, so the placement read back from the saved file is the one
    // set above.
    EXPECT_EQ(frame.Exercise()->Path(), home.File("Exercises/Моё.exc"));
    ASSERT_NE(frame.Exercise()->TargetWindow(1), nullptr);
    EXPECT_EQ(frame.Exercise()->TargetWindow(1)->geometry(), QRect(600, 10, 200, 220));
    EXPECT_EQ(g_linkState[0], kLinkPortError);  // the settings reconnect (to nothing here)
    // Messages so far, so the next step can expect exactly one more.
    const size_t before = messages.Messages().size();

    // A save the user asked for that cannot be written is told, never silent.
    dialogs.saveAnswer = home.File("Нет такой папки/Моё.exc");
    frame.CommandAction(CMainFrame::kSaveExercise)->trigger();
    ASSERT_EQ(messages.Messages().size(), before + 1);
    EXPECT_EQ(messages.Messages().back().text, "Не удается записать файл!");
}

// A press of Escape and a click on "Стоп" each give one stop request, none left for later.
TEST_F(FrameFixture, EscapeAndTheStopItemEachGiveOneStopRequest) {
    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.LoadExercise();
    frame.activateWindow();
    // Key clicks reach the frame only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.SetRunning(true);  // as during a series
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kStartShooting)->isEnabled());
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kStop)->isEnabled());

    QTest::keyClick(&frame, Qt::Key_Escape);
    // TakePressed consumes the press, so a second call finds none.
    EXPECT_TRUE(keys::TakePressed(Key::Escape));
    EXPECT_FALSE(keys::TakePressed(Key::Escape));

    // The stop item leaves the same single Escape press as the key does.
    frame.CommandAction(CMainFrame::kStop)->trigger();
    EXPECT_TRUE(keys::TakePressed(Key::Escape));
    EXPECT_FALSE(keys::TakePressed(Key::Escape));

    // No close box during the run.
    frame.close();
    // The close request is refused while running, so the window stays visible.
    EXPECT_TRUE(frame.isVisible());
    frame.SetRunning(false);
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kStartShooting)->isEnabled());
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kStop)->isEnabled()) << "nothing left to stop";
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kReviewShots)->isEnabled());
}

// The exercise list stands in the middle of the screen, over the targets: while a series runs
// (or the zeroing dialog is open) it cannot be used and steps aside, so the shots and the
// countdown stay in sight; afterwards it is back where the instructor left it.
TEST_F(FrameFixture, TheExerciseListStepsAsideWhileASeriesRuns) {
    // The list is opened before the run, so its visibility after the run can be compared.
    frame.ShowExerciseList();
    CDialogExecList* list = frame.ExerciseList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    frame.SetRunning(true);
    EXPECT_FALSE(list->isVisible());
    frame.SetRunning(false);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isEnabled());

    // Opening zeroing hides the list like a running series does, and closing it brings the list
    // back.
    frame.OpenZeroing();
    EXPECT_FALSE(list->isVisible());
    frame.Zeroing()->close();
    EXPECT_TRUE(list->isVisible());

    // Put away by the instructor ("Выход"), it stays away.
    list->hide();
    frame.SetRunning(true);
    frame.SetRunning(false);
    // A list hidden by hand is not shown again when the run ends.
    EXPECT_FALSE(list->isVisible());
}

TEST_F(FrameFixture, SpaceStartsTheLoadedExercise) {
    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.LoadExercise();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Space is the start shortcut of the exercise menu.
    QTest::keyClick(&frame, Qt::Key_Space);
    // No target answers here, so the series ends at once: start sound, then end sound.
    ASSERT_EQ(sounds.Calls().size(), 2u);
    // The start sound plays synchronously, before the series goes on.
    EXPECT_EQ(sounds.Calls()[0].mode, PlayMode::Sync);
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kStartShooting)->isEnabled());
}

TEST_F(FrameFixture, TheTestCycleRoundTripsItsExerciseRelativeToTheCurrentFolder) {
    const auto previous = std::filesystem::current_path();
    // The test cycle finds its exercise through the current folder, so the home folder is made
    // current for the call and the previous folder restored right after.
    std::filesystem::current_path(home.Path());
    home.Write("Exercises/Пять стрелков.exc", "TargetTypes = 1 1 1 1 1\nNumShoots = 4\n");
    keys::SetDown(Key::Escape, true);  // held: the cycle ends after its first round
    frame.RunTestCycle();
    // Releases the held Escape so no press carries into later code.
    keys::Clear();
    std::filesystem::current_path(previous);
    EXPECT_EQ(frame.PaneText(0), "Тестовый цикл закончен");
    // One window for each of the five types the cycle's exercise lists.
    EXPECT_EQ(TargetWindows(), 5);
    const std::string written = home.Read("Exercises/Пять стрелков.exc");
    // The cycle writes the exercise back with its values unchanged.
    EXPECT_NE(written.find("NumShoots = 4\n"), std::string::npos);
    EXPECT_EQ(written.find("Window "), std::string::npos);  // the placement flags stay off
}

TEST_F(FrameFixture, ClosingTheWindowClosesTheExerciseAndWritesSettingsAndCounter) {
    dialogs.openAnswer = home.File("Exercises/Два.exc");
    frame.LoadExercise();
    // Values the close must write: the port to the settings, the count to the counter.
    g_settings.SerialPort = 3;
    g_totalShots = 77;
    frame.close();
    EXPECT_EQ(frame.Exercise(), nullptr);
    // "SerialPort = 3\n" is 15 characters and opens the settings file.
    EXPECT_EQ(home.Read("qorw.cfg").substr(0, 15), "SerialPort = 3\n");
    // Zeroing the global first shows that the 77 read back comes from the file written on close.
    g_totalShots = 0;
    ASSERT_EQ(ReadTotalShots(), 0);
    EXPECT_EQ(g_totalShots.load(), 77);
}
