// Run control without shooting: layout, windows, runners, level scale, close, and series that
// end at once because no target has a live link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <optional>

#include "RunHost.h"
#include "active/SmartTarget.h"
#include "config/ExerciseFile.h"
#include "config/TotalShots.h"
#include "engine/Exercise.h"
#include "engine/ExerciseLayout.h"
#include "engine/LevelScale.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/RepeatExecWindow.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"
#include "ui/KeyStateFilter.h"

using namespace qorw;
using qorw::test::RunHost;

namespace {

// Converts Qt geometry to a WindowRect whose right and bottom are left + width and top + height.
// For example, geometry 5,6 of 300x320 gives {5, 6, 305, 326}, the form the saved exercise stores.
WindowRect RectOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// A program folder whose COM ports lead nowhere, the built-in target types, a fresh link.
struct RunFixture : ::testing::Test {
    RunFixture() {
        // Every port from COM0 to COM20 is pointed at a device that does not exist, so no target
        // gets a live link unless a test sets g_linkState itself.
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        BuildTargetTypeList();
        // The link data and the key state are globals shared by all tests, so each fixture starts
        // them afresh.
        ResetLinkData();
        keys::Clear();
    }
    // Starts from a reset description and fills TargetTypes in list order. As the tests below
    // show, a type of 0 leaves that position unused.
    ExerciseDescription Described(std::initializer_list<int> types) {
        ExerciseDescription d;
        ResetExerciseDescription(d, true);
        int i = 0;
        for (int t : types) d.TargetTypes[i++] = t;
        return d;
    }
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    RunHost host;
};

}  // namespace

TEST(ExerciseLayout, OneTargetIsLargeWithSquareStatisticsBesideIt_SeveralShareTheTop) {
    // 1000 x 700 client, status bar 24, caption 20.
    const auto one = ComputeLayout(1000, 700, 24, 20, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].target, (WindowRect{0, 0, 656, 676}));
    EXPECT_EQ(one[0].statistic, (WindowRect{656, 0, 1000, 344}));
    // Narrow and tall: the width decides the side.
    EXPECT_EQ(ComputeLayout(400, 900, 24, 20, 1)[0].target, (WindowRect{0, 0, 300, 320}));

    const auto three = ComputeLayout(1000, 700, 24, 20, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].target, (WindowRect{666, 0, 999, 353}));
    EXPECT_EQ(three[2].statistic, (WindowRect{666, 353, 999, 680}));
    // Wide: three quarters of the height decides.
    EXPECT_EQ(ComputeLayout(2000, 400, 24, 20, 2)[1].target, (WindowRect{300, 0, 600, 320}));
    EXPECT_TRUE(ComputeLayout(1000, 700, 24, 20, 0).empty());
}

TEST_F(RunFixture, PrepareCreatesWindowsAndRunnersOfTheTargetsInUseWhereTheLayoutPutsThem) {
    // Targets 1 and 3 are made live by hand. Target 3, at state 1, is the later one, so its scale
    // is the one expected below.
    g_linkState[1] = 2;
    g_linkState[3] = 1;  // the last live target decides the level scale
    CExercise exercise(host);
    exercise.description = Described({0, 2, 0, 4, 0});
    exercise.description.WindowStored[3] = 1;
    exercise.description.TargetRect[3] = {10, 20, 310, 340};
    exercise.description.StatisticRect[3] = {400, 20, 700, 300};
    // Position 4 is not in use, so Prepare is expected to move the selection to 1, the first
    // target in use.
    g_selectedShooter = 4;

    // Prepare returns 0 when it made windows; with no target in use it returns 1.
    ASSERT_EQ(exercise.Prepare(), 0);
    EXPECT_TRUE(host.exerciseMenu);
    // The host keeps every text a pane received, so both the order and the count of the messages
    // are checked.
    EXPECT_EQ(host.panes[0], (std::vector<QString>{"Открытие упражнения...", "Упражнение загружено"}));
    EXPECT_EQ(exercise.TargetsInUse(), 2);
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(exercise.TargetWindow(i), nullptr);
        EXPECT_EQ(exercise.Runner(i), nullptr);
    }
    // The layout is computed with the host's own sizes. Target 1 is the first of the two in use,
    // so it gets place 0; target 3 has a stored window and uses its stored rects instead.
    const auto places = ComputeLayout(1000, 700, RunHost::kStatusBarHeight, WorkspaceWindow::kCaptionHeight, 2);
    EXPECT_EQ(RectOf(exercise.TargetWindow(1)), places[0].target);
    EXPECT_EQ(exercise.TargetWindow(1)->windowTitle(), "Мишень N2");
    EXPECT_EQ(exercise.StatisticWindow(1)->windowTitle(), "Стрелок N2");
    EXPECT_EQ(exercise.TargetWindow(1)->accessibleName(), "Мишень N2") << "a screen reader finds it by its caption";
    EXPECT_EQ(exercise.StatisticWindow(1)->accessibleName(), "Стрелок N2");
    // WindowStored[3] makes target 3 take TargetRect as it stands. Because RectOf adds the width,
    // the stored {10, 20, 310, 340} comes back unchanged.
    EXPECT_EQ(RectOf(exercise.TargetWindow(3)), (WindowRect{10, 20, 310, 340}));
    EXPECT_EQ(RectOf(exercise.StatisticWindow(3)).left, 400);
    EXPECT_EQ(exercise.TargetWindow(3)->parentWidget(), &host.workspace);
    EXPECT_EQ(exercise.Runner(3)->Target(), 3);
    EXPECT_EQ(exercise.Programme()->Target(), kMainRunner);
    EXPECT_EQ(g_levelThreshold.load(), kBasicLevelScale.threshold);
    EXPECT_EQ(g_selectedShooter.load(), 1);
    EXPECT_TRUE(g_pollEnabled[1] && g_pollEnabled[3] && !g_pollEnabled[0]);
    // Prepare is expected to leave the global working description equal to the exercise's own.
    EXPECT_EQ(g_workingDescription, exercise.description);
}

TEST_F(RunFixture, ACompetitionGetsTheCompetitionDisplay) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        CExercise exercise(host);
        exercise.description = Described({2, 0, 4, 0, 0});
        exercise.description.Qor_mode = mode;
        // A fresh exercise is used for each mode. Qor_mode 1 is expected to give every used
        // target's statistic window the competition display, and 0 the normal one.
        ASSERT_EQ(exercise.Prepare(), 0);
        for (int i : {0, 2})
            EXPECT_EQ(exercise.StatisticWindow(i)->DisplayMode(),
                      mode == 1 ? StatisticMode::Competition : StatisticMode::Normal);
    }
}

TEST_F(RunFixture, NoTargetInUseCreatesNothing_PreparingAgainReplacesTheWindows) {
    CExercise exercise(host);
    exercise.description = Described({0, 0, 0, 0, 0});
    EXPECT_EQ(exercise.Prepare(), 1);
    // Returning 1 means not a single widget was put in the workspace.
    EXPECT_EQ(host.workspace.findChildren<QWidget*>().size(), 0);

    exercise.description = Described({1, 1, 0, 0, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    exercise.description = Described({0, 0, 0, 0, 3});
    ASSERT_EQ(exercise.Prepare(), 0);
    // Preparing again replaced the two earlier target windows: only the one for position 4
    // remains.
    EXPECT_EQ(host.workspace.findChildren<CTargetWnd*>().size(), 1);
    EXPECT_EQ(g_levelThreshold.load(), kBasicLevelScale.threshold);  // no live target changes nothing
    // With a single target in use, it gets the large place on the left even when it is the last
    // position.
    EXPECT_EQ(RectOf(exercise.TargetWindow(4)).left, 0);  // one target: the large one on the left
}

TEST_F(RunFixture, CloseReleasesEverythingShowsTheClosedCountsAndWritesTheCounter) {
    CExercise exercise(host);
    exercise.description = Described({1, 0, 1, 0, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    // The counter is set directly. Close is expected to write it to Qor.tsh; the steps below zero
    // the memory copy and read the file back to prove the write.
    g_totalShots = 1234;
    exercise.Close();
    EXPECT_EQ(host.workspace.findChildren<QWidget*>().size(), 0);
    EXPECT_EQ(exercise.Runner(0), nullptr);
    // After Close, the whole pane-5 text shows -1 for each of the five positions.
    EXPECT_EQ(host.Pane(5), "    -1     -1     -1     -1     -1");
    EXPECT_FALSE(host.exerciseMenu);
    g_totalShots = 0;
    ASSERT_EQ(ReadTotalShots(), 0);
    EXPECT_EQ(g_totalShots.load(), 1234);
    EXPECT_EQ(host.Pane(0).indexOf("Qor.tsh"), -1) << "a counter written is not news";

    // A counter that cannot be written is told in the status bar and kept in memory.
    std::remove(home.File("Qor.tsh").c_str());
    // Writing a file under Qor.tsh/ turns Qor.tsh into a folder, so the next Close cannot write
    // the counter there.
    home.Write("Qor.tsh/x", "a folder where the file should be");
    ASSERT_EQ(exercise.Prepare(), 0);
    g_totalShots = 1240;
    exercise.Close();
    // The failure is reported in pane 0 with the full path, and the value set before Close stays
    // in memory.
    EXPECT_EQ(host.Pane(0), "Не удается записать счетчик выстрелов " + QString::fromStdString(home.File("Qor.tsh")) +
                                ": это папка, а не файл");
    EXPECT_EQ(g_totalShots.load(), 1240);
}

TEST_F(RunFixture, SavingStoresWhereTheWindowsStandNow) {
    CExercise exercise(host);
    exercise.description = Described({2, 0, 0, 0, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    // A 300x320 window at 5,6 is expected to be saved as "Window 1 5 6 305 326", since right and
    // bottom are stored as left + width and top + height.
    exercise.TargetWindow(0)->setGeometry(5, 6, 300, 320);
    exercise.description.WindowStored[0] = 1;
    ASSERT_EQ(exercise.Save(home.File("Сохранённое.exc")), 0);
    EXPECT_NE(home.Read("Сохранённое.exc").find("Window 1 5 6 305 326 "), std::string::npos);

    CExercise again(host);
    ASSERT_EQ(again.Read(home.File("Сохранённое.exc")), 0);
    ASSERT_EQ(again.Prepare(), 0);
    // The second exercise reads the saved file, so WindowStored comes back as 1 and the window
    // returns to the same rect.
    EXPECT_EQ(RectOf(again.TargetWindow(0)), (WindowRect{5, 6, 305, 326}));
}

// Without a live target no thread is made: every series ends at once.
TEST_F(RunFixture, ARunWithoutLiveTargetsEndsAtOnceWithItsSoundsAndMenusRestored) {
    CExercise exercise(host);
    exercise.description = Described({1, 0, 0, 0, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    // The timer that releases Escape after 30 ms fires only if Start lets Qt events run while it
    // waits for the key to go up.
    keys::SetDown(Key::Escape, true);  // still held from before: waited out, no stop request
    QTimer::singleShot(30, [] { keys::SetDown(Key::Escape, false); });
    exercise.Start();
    // One run: the host was set running and then set back.
    EXPECT_EQ(host.running, (std::vector<bool>{true, false}));
    const auto played = sounds.Calls();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].path.find("Sounds/Три_сигнала.WAV"), std::string::npos);
    EXPECT_EQ(played[0].mode, PlayMode::Sync);
    EXPECT_NE(played[1].path.find("Sounds/Стрельба_закончена.WAV"), std::string::npos);
    EXPECT_EQ(played[1].mode, PlayMode::AsyncAfterCurrent) << "heard after the last shot's sound";
    // The status panes are compared as whole strings, padding included: the one used target shows
    // 0 and the four unused ones -3.
    EXPECT_EQ(host.Pane(5), "   0   -3   -3   -3   -3 ");
    EXPECT_EQ(host.Pane(4), "U0 U0 U0 U0 U0 ");
    EXPECT_FALSE(exercise.Running());
}

TEST_F(RunFixture, TheKeyboardReachesEveryTargetsWindowsAndTheCurrentOneIsFramed) {
    CExercise exercise(host);
    exercise.description = Described({2, 0, 3, 4, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    host.workspace.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.workspace));
    // After activation, the first used target's target window is expected to hold the focus.
    ASSERT_EQ(QApplication::focusWidget(), exercise.TargetWindow(0));
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        return QApplication::focusWidget();
    };
    // Each step is a key, its modifiers, the window expected to hold the focus afterwards and the
    // shooter expected to be selected. Tab alone switches between a target's two windows; Ctrl
    // moves to the next used target and keeps the kind of window; Shift goes backwards, wrapping
    // at both ends.
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* then;
        int selected;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, exercise.StatisticWindow(0), 0},
        {Qt::Key_Tab, Qt::NoModifier, exercise.TargetWindow(0), 0},
        {Qt::Key_Tab, Qt::ControlModifier, exercise.TargetWindow(2), 2},
        {Qt::Key_Backtab, Qt::ShiftModifier, exercise.StatisticWindow(2), 2},
        {Qt::Key_F6, Qt::ControlModifier, exercise.StatisticWindow(3), 3},
        {Qt::Key_F6, Qt::ControlModifier, exercise.StatisticWindow(0), 0},  // round the end
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, exercise.StatisticWindow(3), 3},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, exercise.StatisticWindow(2), 2},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(press(step.key, step.modifiers), step.then) << step.key << " " << int(step.modifiers);
        EXPECT_EQ(g_selectedShooter.load(), step.selected) << step.key << " " << int(step.modifiers);
    }
    // The window with the focus frames its caption; the others do not.
    QWidget* current = exercise.StatisticWindow(2);
    QWidget* other = exercise.TargetWindow(2);
    // The probe point is 2 px in from the right edge, half way down the caption. The focused
    // window is expected to be white there and the other window not.
    const QPoint frame(current->width() - 2, WorkspaceWindow::kCaptionHeight / 2);
    EXPECT_EQ(current->grab().toImage().pixelColor(frame), QColor(Qt::white));
    EXPECT_NE(other->grab().toImage().pixelColor(QPoint(other->width() - 2, WorkspaceWindow::kCaptionHeight / 2)),
              QColor(Qt::white));
}

TEST_F(RunFixture, AHeldKeyTheSeriesDoesNotWatchNeverHoldsUpItsStart) {
    CExercise exercise(host);
    exercise.description = Described({1, 0, 0, 0, 0});
    ASSERT_EQ(exercise.Prepare(), 0);
    // Left held: their releases went to another window and will never come.
    keys::SetDown(Key::Space, true);
    // Both keys stay down for the whole test: nothing ever releases them.
    keys::SetDown(Key::Return, true);
    // Before the start sound, events are looked at only while the start waits for keys.
    std::optional<size_t> soundsWhenEventsRan;
    // The zero-delay timer runs at the first event processing and records how many sounds had
    // played by then. If Start had waited there for Space or Return before the start sound, the
    // count would be 0.
    QTimer::singleShot(0, [&] { soundsWhenEventsRan = sounds.Calls().size(); });
    exercise.Start();
    EXPECT_NE(soundsWhenEventsRan, size_t(0)) << "the start waited for a key it does not watch";
    EXPECT_FALSE(exercise.Running());
}

TEST(KeyStateFilter, LosingOrRegainingActivationLetsGoOfEveryHeldKey) {
    // The filter is installed on the application, so the state-change event sent below reaches it.
    KeyStateFilter filter;
    qApp->installEventFilter(&filter);
    for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive}) {
        keys::Clear();
        keys::SetDown(Key::Escape, true);
        keys::SetDown(Key::Space, true);
        // Each pass clears the keys, holds Escape and Space, then sends one application state
        // change. Both the inactive and the active change must release every key.
        QApplicationStateChangeEvent change(state);
        QCoreApplication::sendEvent(qApp, &change);
        EXPECT_FALSE(keys::IsDown(Key::Escape)) << state;
        EXPECT_FALSE(keys::IsDown(Key::Space)) << state;
        EXPECT_TRUE(keys::TakePressed(Key::Escape)) << "a press not yet taken is still a stop request";
    }
    // The filter and the keys are removed so that later tests do not inherit them.
    qApp->removeEventFilter(&filter);
    keys::Clear();
}

TEST_F(RunFixture, TheRepeatCountdownFollowsEverySeriesUntilEscape) {
    CExercise exercise(host);
    exercise.description = Described({1, 0, 0, 0, 0});
    exercise.description.FlagRepeat = 1;
    // FlagRepeat with a RepeatTime of 1 shows a countdown window after each series until a stop is
    // requested.
    exercise.description.RepeatTime = 1;
    ASSERT_EQ(exercise.Prepare(), 0);
    int countdowns = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* window = host.workspace.findChild<CRepeatExecWindow*>()) {
            EXPECT_EQ(window->size(), QSize(500, 200));
            // The probe runs every 5 ms and can see the same window many times; the dynamic "seen"
            // property counts each window once. A stop is requested at the second window.
            if (window->property("seen").isNull()) {
                window->setProperty("seen", true);
                if (++countdowns == 2) CExercise::RequestStop();
            }
        }
    });
    probe.start(5);
    exercise.Start();
    EXPECT_EQ(countdowns, 2);
    EXPECT_EQ(host.workspace.findChild<CRepeatExecWindow*>(), nullptr);
    // Start sound per series; end sound per countdown and once at the end.
    int starts = 0, ends = 0;
    // Sync sounds are start sounds and all other sounds are end sounds: 2 starts, and 3 ends, one
    // per countdown plus the final one.
    for (const auto& p : sounds.Calls()) (p.mode == PlayMode::Sync ? starts : ends)++;
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 3);
}
