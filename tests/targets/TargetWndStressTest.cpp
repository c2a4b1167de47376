// A worker thread drives the windows as the shooter thread does while the GUI thread resizes
// them: no crash, and afterwards the image holds exactly what the bookkeeping says.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <cmath>
#include <thread>

#include "WindowProbe.h"
#include "config/Settings.h"
#include "platform/Ticks.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/TargetWnd.h"

using namespace qorw;
using namespace qorw::test;

TEST(WindowStress, WorkerDrawsWhileTheWindowsAreResized) {
    TempHome home;
    FakeClock clock;
    ScopedTickSource ticks(&clock);
    const ProgramSettings saved = g_settings;
    SetDefaultSettings(g_settings);
    ExerciseDescription e;
    e.TargetTypes[0] = kTargetChest;
    e.FlagShowTrace = e.FlagGunEnable = e.FlagShowPostGun = 1;
    e.NumShoots = 10;
    CTargetWnd target(0, e);
    CExerciseStatisticWindow figures(0);
    target.show();
    figures.show();
    figures.SetLinkStatus(0, 2, 2, e);

    constexpr int kResizes = 150;
    constexpr int kMinSamples = 20000;  // 20 s of samples at 1000 a second
    std::atomic<bool> resizing{true};
    std::atomic<int> samples{0};
    std::thread worker([&] {
        ShooterResult result;
        for (int i = 0; i < kMinSamples || resizing; ++i) {
            clock.Advance(1);
            const double a = i * 0.01;
            target.ShowAimPoint(i % 700 < 690, 0, 115 * std::cos(a), 115 * std::sin(a * 1.3));
            if (i % 997 == 0) {
                const double x = 40 * std::cos(a), y = 40 * std::sin(a);
                target.AddShot(x, y, 0);
                target.RedrawAll(false);
                result.shotList[result.shots % kMaxShots] = {x, y, double(target.ScoreShot(x, y)), 0};
                result.shots = std::min(result.shots + 1, kMaxShots);
            }
            if (i % 50 == 0) {
                result.level[0] = i % 16000;
                figures.ShowFigures(result, 0);
                target.Invalidate();
            }
            samples = i + 1;
        }
    });
    for (int i = 0; i < kResizes; ++i) {
        const int side = 200 + (i * 37) % 400;
        target.resize(side + (i % 3) * 11, side + WorkspaceWindow::kCaptionHeight);
        figures.resize(side + 50, side / 2 + WorkspaceWindow::kCaptionHeight);
        QApplication::processEvents();
    }
    resizing = false;
    worker.join();
    QApplication::processEvents();
    EXPECT_GE(samples.load(), kMinSamples);

    ASSERT_EQ(target.Snapshot().size(), target.ClientSize());
    EXPECT_EQ(target.ClientSize().width(), target.ClientSize().height());
    EXPECT_EQ(figures.Snapshot().size(), figures.ClientSize());
    // Remove what the bookkeeping says is drawn by exclusive-or: what is left must be exactly
    // the face with the shots, as a full redraw makes it.
    target.EraseAimTrace(0);
    for (int side = 1; side <= 4; ++side) target.SetEdgeArrow(side, false, 0);
    const QImage left = target.Snapshot();
    target.RedrawAll(false);
    EXPECT_EQ(DifferingPixels(left, target.Snapshot()), 0);
    g_settings = saved;
}
