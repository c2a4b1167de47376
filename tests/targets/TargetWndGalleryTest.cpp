// Pictures of the target window in every state, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "WindowProbe.h"
#include "config/Settings.h"
#include "platform/Ticks.h"
#include "support/TempHome.h"
#include "targets/TargetWnd.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// Every target slot of the exercise gets the same type, with trace, aim mark and post-shot path
// turned on; two also enables the second shooter.
ExerciseDescription Shown(int type, bool two = false) {
    ExerciseDescription e;
    for (int& t : e.TargetTypes) t = type;
    e.FlagShowTrace = e.FlagGunEnable = e.FlagShowPostGun = 1;
    e.FlagBothShooters = two;
    e.NumShoots = 10;
    return e;
}

// A wobbling approach to (x, y) over about 1.5 s, one sample every 5 ms.
void Approach(CTargetWnd& w, FakeClock& clock, int shooter, double x, double y, int samples = 300) {
    // f falls from 1 toward 0, so a wobble of up to 40 by 50 units closes onto (x, y) while a
    // 3-unit jitter stays to the end; 300 steps of 5 ms last 1.5 s.
    for (int i = 0; i < samples; ++i) {
        clock.Advance(5);
        const double f = 1.0 - double(i) / samples;
        w.ShowAimPoint(true, shooter, x + 40 * f * std::cos(i * 0.11) + 3 * std::sin(i * 0.9),
                       y + 50 * f * std::sin(i * 0.07) + 3 * std::cos(i * 1.3));
    }
}

struct GalleryFixture : ::testing::Test {
    TempHome home;
    FakeClock clock;
    ScopedTickSource ticks{&clock};
    // g_settings is copied before SetUp overwrites it, and TearDown puts the copy back for later
    // tests.
    ProgramSettings saved = g_settings;
    void SetUp() override {
        SetDefaultSettings(g_settings);
        g_settings.TraceLineWidth = 1;
        const std::string shipped = std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Targets";
        // Shipped pictures are copied only if the folder exists; without it the loop below draws
        // just the built-in faces.
        if (std::filesystem::exists(shipped)) std::filesystem::copy(shipped, home.File("Targets"));
        BuildTargetTypeList();
    }
    void TearDown() override { g_settings = saved; }
};

}  // namespace

TEST_F(GalleryFixture, EveryFaceWithShotsTraceAndJerk) {
    const double shots[][2] = {{8, -5}, {-12, 14}, {20, 22}, {-3, -30}};
    // Starts at 1, skipping the unused entry at 0.
    for (int type = 1; type < int(g_targetTypes.size()); ++type) {
        CTargetWnd w(0, Shown(type));
        w.show();
        // A 401-pixel square client gives scale 2 with the centre at pixel 200.
        w.resize(401, 401 + WorkspaceWindow::kCaptionHeight);
        for (const auto& s : shots) {
            Approach(w, clock, 0, s[0], s[1]);
            w.AddShotAndDraw(s[0], s[1]);
        }
        Approach(w, clock, 0, 30, -10, 120);  // the next shot's live trace and aim mark
        SaveToGallery(w, "target-" + std::to_string(type));
        ASSERT_EQ(w.ShotCount(0), 4);
    }
}

TEST_F(GalleryFixture, TwoShootersWithArrowsAndCalibrationMarks) {
    CTargetWnd two(0, Shown(kTargetSport, true));
    two.show();
    two.resize(401, 401 + WorkspaceWindow::kCaptionHeight);
    for (int i = 0; i < 3; ++i) {
        Approach(two, clock, 0, -20 + 10 * i, 10, 150);
        // AddShot only records the shot; RedrawAll(true) then paints the shots and their paths.
        two.AddShot(-20 + 10 * i, 10, 0);
        Approach(two, clock, 1, 25, -20 + 12 * i, 150);
        two.AddShot(25, -20 + 12 * i, 1);
        two.RedrawAll(true);
    }
    Approach(two, clock, 0, -90, 0, 100);
    Approach(two, clock, 1, 10, 10, 100);
    // -120 is past the sheet's left edge at -100, so instead of a mark the window shows the left
    // arrow, bit 1.
    two.ShowAimPoint(true, 0, -120, 0);  // off the left edge: an arrow
    two.ShowAimPoint(true, 1, -130, 5);
    SaveToGallery(two, "target-two-shooters-arrows");
    EXPECT_EQ(two.ShotCount(0), 3);
    EXPECT_EQ(two.ShotCount(1), 3);
    EXPECT_EQ(two.ArrowBits(0), 1u);
    EXPECT_EQ(two.ArrowBits(1), 1u);
    const QImage picture = two.Snapshot();
    // The latest shot of each in its colour (its jerk path ends on it).
    const auto inShot = [&](double x, double y, QRgb colour) {
        return CountPixels(picture, QRect(two.ToPixel(x, y) - QPoint(5, 5), QSize(11, 11)),
                           [colour](QRgb p) { return (p & 0xFFFFFF) == colour; });
    };
    // The latest shots are those of the third round: (0, 10) for shooter 0 and (25, -20 + 24) =
    // (25, 4) for shooter 1.
    EXPECT_GT(inShot(0, 10, 0xFF0000u), 8) << "the first shooter's latest shot";
    EXPECT_GT(inShot(25, 4, 0x0000FFu), 8) << "the second shooter's latest shot";

    CTargetWnd zero(0, Shown(kTargetNo8Large));
    zero.show();
    zero.resize(301, 301 + WorkspaceWindow::kCaptionHeight);
    const QImage face = zero.Snapshot();
    // Places 1 to 5 are the centre, left, right, top and bottom, in the order of the places array
    // below.
    for (int place = 1; place <= 5; ++place) zero.DrawCalibrationMark(place);
    SaveToGallery(zero, "target-calibration-marks");
    // Each mark is a red ring of radius 10 units around its place.
    const QImage marked = zero.Snapshot();
    const QPoint places[] = {zero.ToPixel(0, 0), zero.ToPixel(-100, 0), zero.ToPixel(100, 0), zero.ToPixel(0, -100),
                             zero.ToPixel(0, 100)};
    for (const QPoint& at : places) {
        // This window is 301 pixels wide, so its scale is 1.5 and a 10-unit ring is 15 pixels in
        // radius. The 36-pixel square (18 each side) holds it with 3 pixels to spare.
        const QRect ring(at - QPoint(12 * 3 / 2, 12 * 3 / 2), QSize(36, 36));
        // Each mark must add more than 20 red pixels to what the bare face already had in that
        // square.
        EXPECT_GT(CountPixels(marked, ring, IsRed), CountPixels(face, ring, IsRed) + 20) << at.x() << "," << at.y();
    }
}
