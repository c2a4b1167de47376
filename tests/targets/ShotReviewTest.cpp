/*
 * Tests the shot review panel and its dialog against live windows of target 1. The fixture opens a
 * target window and its statistics window. Shoot then records each shot in a ShooterResult and
 * also adds it to the target, so the results given to the panel's Start match what the windows
 * already show. Each test steps through the shots with buttons, keys or the shooter radio buttons.
 * It then checks the panel's text, the enabled buttons, which shot the target draws red, and the
 * statistics window's mode and figures. Open must run before Shoot, since Shoot draws on the
 * target window.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "WindowProbe.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/ShotReviewPanel.h"
#include "targets/TargetWnd.h"
#include "targets/ViewShootsDialog.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// Windows are resized to their client size plus this caption, so the target's client below is
// exactly 401 x 401, the rectangle RedPixels counts over.
constexpr int kCaption = WorkspaceWindow::kCaptionHeight;

// A five-shot exercise on a sport target; two sets the both-shooters flag, which decides whether
// the panel shows its shooter radio buttons.
ExerciseDescription Exercise(bool two) {
    ExerciseDescription e;
    e.TargetTypes[0] = kTargetSport;
    e.NumShoots = 5;
    e.FlagBothShooters = two ? 1 : 0;
    return e;
}

// Returns the first child of type W whose accessible name matches, or null. Buttons are found by
// the name a screen reader reads, so a button whose accessible name changes fails the lookup.
template <class W>
W* Find(QWidget& root, const QString& name) {
    for (W* w : root.findChildren<W*>())
        if (w->accessibleName() == name) return w;
    return nullptr;
}

// Live windows of target 1 holding the shots of one or two shooters, as after a series.
struct ReviewFixture : ::testing::Test {
    TempHome home;
    std::unique_ptr<CTargetWnd> target;
    std::unique_ptr<CExerciseStatisticWindow> statistics;
    ShooterResult results[2];

    // Sets up the target window, then the statistics window with link status 2 and the same
    // exercise. It then clears both shooters' results, even with one shooter, so results[1] is
    // always reset.
    void Open(bool two) {
        target = std::make_unique<CTargetWnd>(0, Exercise(two));
        target->show();
        target->resize(401, 401 + kCaption);
        statistics = std::make_unique<CExerciseStatisticWindow>(0);
        statistics->show();
        statistics->resize(320, 200 + kCaption);
        statistics->SetLinkStatus(0, 2, 2, Exercise(two));
        for (int s = 0; s < 2; ++s) ResetShooterResult(results[s], 0);
    }
    // Post-increment puts the shot at the old count and then counts it; a negative score is stored
    // but not added to the total.
    void Shoot(int shooter, double x, double y, double score, int missCode = 0) {
        ShooterResult& r = results[shooter];
        r.shotList[r.shots++] = {x, y, score, missCode};
        if (score >= 0) r.totalScore += score;
        target->AddShot(x, y, shooter);
    }
    // Maps shot coordinates through the target's own ToPixel, so the probe follows whatever scale
    // the 401-pixel client gives.
    bool RedAt(double x, double y) const { return IsRed(target->Snapshot().pixel(target->ToPixel(x, y))); }
    int RedPixels() const { return CountPixels(target->Snapshot(), QRect(0, 0, 401, 401), IsRed); }
};

struct Step {
    const char* button;  // clicked before the check; null: the state at opening
    const char* text;
    bool previousEnabled, nextEnabled;
    int highlighted;  // the shot drawn red
};

}  // namespace

// One shooter with three shots at x = -60, 0 and 60 on the horizontal axis, stepped forward past
// the end and back.
TEST_F(ReviewFixture, StepsForwardAndBackWithTheButtonsStates) {
    Open(false);
    const double xs[] = {-60, 0, 60};
    for (double x : xs) Shoot(0, x, 0, 5);
    CShotReviewPanel panel;
    panel.show();
    panel.Start(0, target.get(), statistics.get(), results[0], nullptr);
    EXPECT_EQ(panel.Title(), "Просмотр выстрелов мишени номер 1");
    EXPECT_TRUE(panel.shooter1->isHidden()) << "one shooter per target hides both radio buttons";
    EXPECT_TRUE(panel.shooter2->isHidden());
    EXPECT_EQ(statistics->DisplayMode(), StatisticMode::Review);

    const Step steps[] = {
        {nullptr, "Красным цветом выделен выстрел N 1", false, true, 0},
        {"Следующий >>", "Красным цветом выделен выстрел N 2", true, true, 1},
        {"Следующий >>", "Красным цветом выделен выстрел N 3", true, false, 2},
        {"Следующий >>", "Красным цветом выделен выстрел N 3", true, false, 2},  // disabled: nothing
        {"<< Предыдущий", "Красным цветом выделен выстрел N 2", true, true, 1},
        {"<< Предыдущий", "Красным цветом выделен выстрел N 1", false, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.button) {
            QPushButton* b = Find<QPushButton>(panel, QString::fromUtf8(step.button));
            ASSERT_NE(b, nullptr);
            b->click();  // a disabled button ignores the click, as the user's would be
        }
        EXPECT_EQ(panel.text->text(), QString::fromUtf8(step.text));
        EXPECT_EQ(panel.previous->isEnabled(), step.previousEnabled);
        EXPECT_EQ(panel.next->isEnabled(), step.nextEnabled);
        // Exactly one of the three shots is red at each step, and it is the one the text names.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(RedAt(xs[i], 0), i == step.highlighted) << "shot " << i + 1;
        // Stepping only changes the highlight; the statistics window keeps all three shots
        // throughout.
        EXPECT_EQ(statistics->Figures().shots, 3);
    }
    // The text line is what a screen reader reads.
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(panel.text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name), "Красным цветом выделен выстрел N 1");
}

// With no shots, Next is disabled: clicking it must leave the index at 0, and the target must show
// no red at all.
TEST_F(ReviewFixture, NoShotsSayNoShotsWithBothButtonsDisabled) {
    Open(false);
    CShotReviewPanel panel;
    panel.Start(0, target.get(), statistics.get(), results[0], nullptr);
    EXPECT_EQ(panel.text->text(), "Выстрелов нет");
    EXPECT_FALSE(panel.previous->isEnabled());
    EXPECT_FALSE(panel.next->isEnabled());
    panel.next->click();
    EXPECT_EQ(panel.ShotIndex(), 0);
    EXPECT_EQ(RedPixels(), 0);
}

TEST_F(ReviewFixture, AShotWithoutPositionCountsInTheSteppingButIsNotDrawn) {
    Open(false);
    Shoot(0, 0, 0, 10);
    // The second shot has no position and miss code 2; it still takes a step in the review.
    Shoot(0, kNoPosition, kNoPosition, kScoreNoPosition, 2);
    CShotReviewPanel panel;
    panel.Start(0, target.get(), statistics.get(), results[0], nullptr);
    EXPECT_TRUE(RedAt(0, 0));
    panel.next->click();
    EXPECT_EQ(panel.text->text(), "Красным цветом выделен выстрел N 2");
    EXPECT_FALSE(panel.next->isEnabled());
    EXPECT_EQ(RedPixels(), 0) << "the first shot lost its red and the second has nothing to draw";
    // The statistics show the miss of shot 2: "ПРОМАХ" in red left of the arrow box.
    const int R = statistics->RowHeight();
    const QImage figures = statistics->Snapshot();
    SaveToGallery(figures, "review-miss");
    EXPECT_GT(CountPixels(figures, QRect(R, int(2.5 * R) - 2, 10 * R, 6), IsRed), 10);
}

// The first shooter has three shots and the second has one, so moving from shot 3 to the second
// shooter must clamp the index.
TEST_F(ReviewFixture, TwoShootersSwitchKeepingTheIndexWithinTheOthersShots) {
    Open(true);
    Shoot(0, -60, 0, 5);
    Shoot(0, 0, 0, 10);
    Shoot(0, 60, 0, 5);
    Shoot(1, 0, 60, 5);
    CShotReviewPanel panel;
    panel.show();
    panel.Start(0, target.get(), statistics.get(), results[0], &results[1]);
    EXPECT_FALSE(panel.shooter1->isHidden());
    EXPECT_TRUE(panel.shooter1->isChecked());
    panel.next->click();
    panel.next->click();
    ASSERT_EQ(panel.ShotIndex(), 2);
    EXPECT_TRUE(RedAt(60, 0));

    // Index 2 is past the second shooter's only shot, so the panel drops to 0 and both step
    // buttons are disabled.
    panel.shooter2->click();
    EXPECT_EQ(panel.Shooter(), 1);
    EXPECT_EQ(panel.ShotIndex(), 0) << "the second shooter has one shot: that one is shown";
    EXPECT_EQ(panel.text->text(), "Красным цветом выделен выстрел N 1");
    EXPECT_FALSE(RedAt(60, 0)) << "the first shooter's shot is no longer highlighted";
    EXPECT_FALSE(panel.previous->isEnabled());
    EXPECT_FALSE(panel.next->isEnabled());
    EXPECT_EQ(statistics->Figures().shots, 1);
    SaveToGallery(*target, "review-second-shooter");

    // Coming back keeps index 0, which now lies within the first shooter's three shots: the shot
    // at -60 is red and Next is enabled again.
    panel.shooter1->click();
    EXPECT_EQ(panel.Shooter(), 0);
    EXPECT_TRUE(RedAt(-60, 0));
    EXPECT_TRUE(panel.next->isEnabled());
}

TEST_F(ReviewFixture, TheDialogGivesTheWindowsTheirSeriesBackOnExit) {
    Open(false);
    Shoot(0, -60, 0, 5);
    Shoot(0, 60, 0, 5);
    const StatisticMode before = statistics->DisplayMode();
    // Building and showing the dialog starts the review by itself: its title and the red first
    // shot appear without a call to Start.
    CDialogViewShoots dialog(0, target.get(), statistics.get(), results[0], nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Просмотр выстрелов мишени номер 1");
    EXPECT_TRUE(RedAt(-60, 0));
    dialog.adjustSize();
    dialog.grab().save(QString::fromStdString(TestOutputDir() + "review-dialog.png"));
    QPushButton* exit = Find<QPushButton>(dialog, "Выход");
    ASSERT_NE(exit, nullptr);
    exit->click();
    EXPECT_FALSE(dialog.isVisible());
    // On exit the statistics window returns to its mode before the review and keeps both shots.
    EXPECT_EQ(statistics->DisplayMode(), before);
    EXPECT_EQ(statistics->Figures().shots, 2);
    EXPECT_TRUE(RedAt(60, 0)) << "the latest shot is highlighted again";
    EXPECT_FALSE(RedAt(-60, 0));
}

TEST_F(ReviewFixture, SpaceStepsThroughEveryShotAndNeverReachesExit) {
    Open(false);
    for (double x : {-60.0, 0.0, 60.0}) Shoot(0, x, 0, 5);
    CDialogViewShoots dialog(0, target.get(), statistics.get(), results[0], nullptr);
    dialog.show();
    dialog.activateWindow();
    // Key clicks go to the focused widget, which only works once the dialog is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.panel->next->setFocus();
    // To the last shot and back to the first, by Space on whatever button has the focus.
    const char* const texts[] = {"Красным цветом выделен выстрел N 2", "Красным цветом выделен выстрел N 3",
                                 "Красным цветом выделен выстрел N 2", "Красным цветом выделен выстрел N 1"};
    // At shot 3 Next is disabled, and focus must move to Previous, not to Exit. At shot 1 Previous
    // is disabled, and focus must move back to Next. Otherwise a Space would press Exit and close
    // the dialog, which the visibility check catches.
    for (const char* text : texts) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused == dialog.panel->next || focused == dialog.panel->previous) << text;
        QTest::keyClick(focused, Qt::Key_Space);
        EXPECT_EQ(dialog.panel->text->text(), QString::fromUtf8(text));
        EXPECT_TRUE(dialog.isVisible()) << text;
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog.panel->next);
}
