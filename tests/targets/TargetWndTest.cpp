#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "WindowProbe.h"
#include "config/Settings.h"
#include "platform/Ticks.h"
#include "support/TempHome.h"
#include "targets/AimMark.h"
#include "targets/ShotRecord.h"
#include "targets/TargetWnd.h"

using namespace qorw;
using namespace qorw::test;

namespace {

constexpr int kCaption = WorkspaceWindow::kCaptionHeight;

struct Flags {
    int type = kTargetSport;
    bool trace = true, aim = true, jerk = true, two = false;
};

ExerciseDescription Exercise(const Flags& f) {
    ExerciseDescription e;
    e.TargetTypes[0] = f.type;
    e.FlagShowTrace = f.trace;
    e.FlagGunEnable = f.aim;
    e.FlagShowPostGun = f.jerk;
    e.FlagBothShooters = f.two;
    e.NumShoots = 10;
    return e;
}

// A shown 401 x 401 window (scale 2, centre 200) on a fake clock, with the usual settings.
struct TargetWndFixture : ::testing::Test {
    TempHome home;
    FakeClock clock{5000};
    ScopedTickSource ticks{&clock};
    ProgramSettings saved = g_settings;
    std::unique_ptr<CTargetWnd> window;

    void Open(const Flags& flags = {}) {
        window = std::make_unique<CTargetWnd>(0, Exercise(flags));
        window->show();
        window->resize(401, 401 + kCaption);
    }
    void SetUp() override {
        SetDefaultSettings(g_settings);
        g_settings.TraceLineWidth = 1;
    }
    void TearDown() override { g_settings = saved; }

    // One sample every `stepMs` along a circle of radius r around (cx, cy).
    void Aim(int samples, uint32_t stepMs, double cx = 0, double cy = 0, double r = 30, int shooter = 0) {
        for (int i = 0; i < samples; ++i) {
            clock.Advance(stepMs);
            const double a = i * 0.05;
            window->ShowAimPoint(true, shooter, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
};

}  // namespace

TEST_F(TargetWndFixture, ScaleCentreAndSquareClient) {
    Open();
    EXPECT_DOUBLE_EQ(window->Scale(), 2.0);
    EXPECT_DOUBLE_EQ(window->Centre(), 200.0);
    EXPECT_EQ(window->Snapshot().size(), QSize(401, 401));
    struct Case {
        QSize asked, kept;
    } cases[] = {{{500, 401}, {401, 401}}, {{401, 450}, {401, 401}}, {{301, 401}, {301, 301}}, {{601, 601}, {601, 601}}};
    for (const Case& c : cases) {
        window->resize(c.asked.width(), c.asked.height() + kCaption);
        EXPECT_EQ(window->ClientSize(), c.kept) << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(window->Snapshot().size(), c.kept);
        EXPECT_DOUBLE_EQ(window->Scale(), (c.kept.width() - 1) / 200.0);
    }
}

TEST_F(TargetWndFixture, ExclusiveOrDrawingTwiceLeavesTheImageAsItWas) {
    for (const Flags& flags : {Flags{}, Flags{kTargetChest, true, true, true, true}, Flags{kTargetNo8, true, false}}) {
        SCOPED_TRACE(flags.type);
        Open(flags);
        const QImage face = window->Snapshot();
        Aim(300, 10);
        Aim(50, 10, -120, 40, 30);  // over the left edge: arrows come and go
        if (flags.two) Aim(200, 10, 20, 20, 50, 1);
        EXPECT_GT(DifferingPixels(face, window->Snapshot()), 100);
        for (int k = 0; k < (flags.two ? 2 : 1); ++k) {
            window->EraseAimTrace(k);
            for (int side = 1; side <= 4; ++side) window->SetEdgeArrow(side, false, k);
        }
        EXPECT_EQ(DifferingPixels(face, window->Snapshot()), 0);
    }
}

// The aim mark's cross runs through its centre, inside the small ring too, for both shooters.
TEST_F(TargetWndFixture, AimMarkCrossRunsThroughTheAimPoint) {
    Open(Flags{kTargetSport, false, true, false, true});
    const QImage face = window->Snapshot();
    for (int k = 0; k < 2; ++k) {
        window->ShowAimPoint(true, k, 0, 0);
        const QImage marked = window->Snapshot();
        // The picture's centre pixel lands one pixel up and left of the aim point's pixel.
        const QPoint centre(199, 199);
        for (QPoint d : {QPoint(0, 0), QPoint(0, -2), QPoint(-2, 0), QPoint(2, 0), QPoint(0, 2)})
            EXPECT_NE(marked.pixel(centre + d), face.pixel(centre + d)) << "shooter " << k << " at " << d.x() << "," << d.y();
        window->EraseAimTrace(k);
    }
}

TEST_F(TargetWndFixture, TraceKeepsTheLastTraceLengthAndAtMost2000Points) {
    struct Case {
        uint32_t traceMs, stepMs;
        int samples;
        int expectLength;  // -1: only the age bound is checked
    } cases[] = {{1000, 10, 500, -1}, {1000, 3, 1000, -1}, {500, 7, 600, -1}, {100000, 1, 2500, 1999}, {1000, 0, 2500, 1999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.traceMs << " ms, every " << c.stepMs << " ms");
        g_settings.TraceLenght = c.traceMs;
        Open();
        Aim(c.samples, c.stepMs);
        const int u = window->TraceLength(0);
        EXPECT_LE(u, 1999);
        if (c.expectLength >= 0) {
            EXPECT_EQ(u, c.expectLength);
        }
        if (c.stepMs > 0) {
            const uint32_t now = window->TracePointAt(0, 0).tick;
            // The length is learnt from the samples, so it may be off by the sampling step.
            EXPECT_LE(now - window->TracePointAt(0, u).tick, c.traceMs + 3 * c.stepMs) << "oldest point too old";
            EXPECT_GE(u, std::min(1999, int(c.traceMs / c.stepMs) - 2)) << "trace shorter than its length in time";
        }
    }
}

TEST_F(TargetWndFixture, EdgeArrowsFollowTheAimOffTheSheet) {
    Open(Flags{kTargetSport, false, false, false});  // arrows alone, no trace or mark over them
    const QImage face = window->Snapshot();
    struct Case {
        double x, y;
        unsigned bits;
        QPoint probe;  // inside the arrow, 4 pixels in from its tip
    } cases[] = {{-100.00001, 0, 1u, {4, 205}},   {-99, 0, 0u, {4, 205}},     {100.5, 0, 2u, {396, 205}},
                 {0, -101, 4u, {205, 4}},         {0, 130, 8u, {205, 396}},    {-150, -150, 5u, {4, 205}}};
    for (const Case& c : cases) {
        window->ShowAimPoint(true, 0, c.x, c.y);
        EXPECT_EQ(window->ArrowBits(0), c.bits) << c.x << ", " << c.y;
        EXPECT_EQ(window->Snapshot().pixel(c.probe) != face.pixel(c.probe), c.bits != 0) << c.x << ", " << c.y;
    }
}

TEST_F(TargetWndFixture, HundredthShotLandsInSlot99AndIsNotDrawn) {
    Open(Flags{kTargetSport, false, false, false});
    for (int i = 0; i < 105; ++i) window->AddShot(-90 + (i % 10) * 18, -90 + (i / 10) * 16, 0);
    EXPECT_EQ(window->ShotCount(0), 99);
    EXPECT_DOUBLE_EQ(window->ShotAt(0, 99).x, -90 + 4 * 18) << "the last shot overwrote slot 99";
    window->RedrawAll(false);
    const QImage image = window->Snapshot();
    const auto at = [&](int slot) {
        const CTargetWnd::Shot s = window->ShotAt(0, slot);
        return image.pixel(window->ToPixel(s.x, s.y));
    };
    EXPECT_EQ(at(97) & 0xFFFFFF, 0xFFC8C8u) << "shot brush";
    EXPECT_EQ(at(98) & 0xFFFFFF, 0xFF0000u) << "latest shot";
    window->ClearSeries();  // a fresh face: slot 99's place shows nothing of a shot
    const CTargetWnd::Shot last = {-90 + 4 * 18, -90 + 10 * 16, 0};
    EXPECT_EQ(window->ShotCount(0), 0);
    EXPECT_EQ(image.pixel(window->ToPixel(last.x, last.y)), window->Snapshot().pixel(window->ToPixel(last.x, last.y)));
}

TEST_F(TargetWndFixture, TriggerJerkOnlyWhenPostShootTimeIsBelowTraceLength) {
    struct Case {
        uint32_t post, trace;
        bool jerk;
    } cases[] = {{100, 1000, true}, {1000, 1000, false}, {1500, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post);
        g_settings.PostShootTime = c.post;
        g_settings.TraceLenght = c.trace;
        Open(Flags{kTargetSport, true, false, true});
        Aim(200, 5, -60, -60, 20);
        window->AddShotAndDraw(60, 60);  // far from the path, so its red is not the jerk's
        const QImage image = window->Snapshot();
        const QRect pathArea(window->ToPixel(-85, -85), window->ToPixel(-35, -35));
        EXPECT_EQ(CountPixels(image, pathArea, [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000u; }) > 0, c.jerk);
        EXPECT_GT(CountPixels(image, pathArea, [](QRgb p) { return (p & 0xFFFFFF) == 0x0000FFu; }), 0) << "shot trace";
        // The full redraw with traces shows the same path again.
        window->RedrawAll(true);
        EXPECT_EQ(CountPixels(window->Snapshot(), pathArea, [](QRgb p) { return (p & 0xFFFFFF) == 0xFF0000u; }) > 0,
                  c.jerk);
    }
}

TEST_F(TargetWndFixture, TwoShootersHaveTheirOwnShotColours) {
    Open(Flags{kTargetSport, false, false, false, true});
    window->AddShot(-50, 50, 0);
    window->AddShot(50, 50, 0);
    window->AddShot(-50, -50, 1);
    window->AddShot(50, -50, 1);
    window->RedrawAll(true);
    const QImage image = window->Snapshot();
    const auto centre = [&](double x, double y) { return image.pixel(window->ToPixel(x, y)) & 0xFFFFFF; };
    EXPECT_EQ(centre(-50, 50), 0xFFC8C8u);
    EXPECT_EQ(centre(50, 50), 0xFF0000u);
    EXPECT_EQ(centre(-50, -50), 0xC8C8FFu) << "shooter 1: light blue";
    EXPECT_EQ(centre(50, -50), 0x0000FFu) << "shooter 1: latest blue";
    const QPoint rim = window->ToPixel(-50, -50) + QPoint(int(2.5 * 2) - 1, 0);
    EXPECT_EQ(image.pixel(rim) & 0xFFFFFF, 0x0000C0u) << "shooter 1: dark blue outline";
}

TEST_F(TargetWndFixture, ScoresWithTheRadiusOfItsOwnFace) {
    struct Case {
        int type;
        double x, y;
        int score;
    } cases[] = {{kTargetNo8Large, 10, 0, 10}, {kTargetNo8Large, 10.01, 0, 9}, {kTargetNo8, 21.2, 0, 8},
                 {kTargetSport, 12.5, 0, 9},   {kTargetSport, 12.4, 0, 10},    {kTargetChest, 80, -60, 0},
                 {kTargetSport, kNoPosition, kNoPosition, -2}};
    for (const Case& c : cases) {
        Open(Flags{c.type});
        EXPECT_EQ(window->ScoreShot(c.x, c.y), c.score) << c.type << ": " << c.x;
    }
}

TEST_F(TargetWndFixture, InactiveTargetVoidsShotsAndColoursAndNamesTheCaption) {
    Open();
    EXPECT_EQ(window->accessibleName(), "Мишень N1");
    struct Case {
        unsigned flags;
        bool mode;
        QRgb colour, ink;
        bool counts;
        const char* text;
        const char* picture;
    } cases[] = {
        {1, true, 0xFFFF00, 0x000000, true, "Мишень N1 (активна)", "active"},
        {0, true, 0x0000C8, 0xFFFFFF, false, "Мишень N1 (не активна)", "inactive"},
        {3, true, 0xFFFF00, 0x000000, true, "Мишень N1 (активна) (отстреливается)", "active-firing"},
        {2, true, 0x0000C8, 0xFFFFFF, false, "Мишень N1 (не активна) (отстреливается)", "inactive-firing"},
        {0, false, 0x0000C8, 0xFFFFFF, true, "Мишень N1", "plain"},
    };
    PaintProbe paints(*window);
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(window->hasFocus());
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->SetActiveState(c.flags, c.mode);
        const QImage caption = window->CaptionPicture();
        EXPECT_EQ(caption.pixel(2, 2) & 0xFFFFFF, c.colour);
        EXPECT_EQ(window->CaptionText(), QString::fromUtf8(c.text));
        // The text is written: ink-coloured pixels over the caption, more for a longer text.
        const int inked = CountPixels(caption, caption.rect(), [&](QRgb p) { return (p & 0xFFFFFF) == c.ink; });
        EXPECT_GT(inked, 10 * QString::fromUtf8(c.text).size());
        paints.Deliver();
        EXPECT_EQ(window->accessibleDescription(), QString::fromUtf8(c.text)) << "a screen reader hears the state";
        SaveToGallery(*window, std::string("target-caption-") + c.picture);
        // The focus frame is drawn in the caption's ink: white would vanish on the yellow.
        EXPECT_EQ(window->grab().toImage().pixel(window->width() - 2, kCaption / 2) & 0xFFFFFF, c.ink)
            << "the focus frame";
        window->AddShot(10, 10, 0);
        const CTargetWnd::Shot s = window->ShotAt(0, expected);
        EXPECT_EQ(window->ShotCount(0), ++expected) << "a voided shot still takes a slot";
        EXPECT_EQ(s.x, c.counts ? 10 : kNoPosition);
    }
    EXPECT_EQ(window->accessibleName(), "Мишень N1") << "the name stays the caption's";
}

TEST_F(TargetWndFixture, DrawingOfAWorkerIsShownAtItsInvalidateAndOnlyWhereItChanged) {
    Open(Flags{kTargetSport, true, true, false});
    PaintProbe paints(*window);
    paints.Settle();
    const auto onWorker = [](const std::function<void()>& work) { std::thread(work).join(); };

    onWorker([&] { window->ShowAimPoint(true, 0, 10, 10); });
    paints.Deliver();
    EXPECT_EQ(paints.paints, 0) << "the shooter thread's drawing waits for its Invalidate";
    onWorker([&] { window->Invalidate(); });
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    const QPoint mark = window->ToPixel(10, 10) + QPoint(0, kCaption);
    EXPECT_TRUE(paints.painted.contains(mark));
    EXPECT_LE(paints.painted.boundingRect().width(), 2 * kAimMarkSize) << "the aim mark's square, not the window";
    EXPECT_FALSE(paints.painted.intersects(QRect(0, 0, window->width(), kCaption))) << "the caption did not change";

    paints.Settle();
    onWorker([&] { window->Invalidate(); });
    paints.Deliver();
    EXPECT_EQ(paints.paints, 0) << "nothing drawn since the last request: no repaint";

    // The other windows that draw into a target window do so on its own thread: at once.
    window->ShowAimPoint(true, 0, -20, 30);
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_TRUE(paints.painted.contains(window->ToPixel(-20, 30) + QPoint(0, kCaption)));
    EXPECT_TRUE(paints.painted.contains(mark)) << "the old mark's place is repainted too";

    // Samples that a read-out draws before the frame's tick are repainted at the tick all the same.
    paints.Settle();
    window->ShowAimPoint(true, 0, 40, -40);
    window->Snapshot();
    paints.Deliver();
    EXPECT_TRUE(paints.painted.contains(window->ToPixel(40, -40) + QPoint(0, kCaption)));
    // And on a worker: its Invalidate shows them.
    paints.Settle();
    onWorker([&] {
        window->ShowAimPoint(true, 0, -40, -40);
        window->TraceLength(0);
        window->Invalidate();
    });
    paints.Deliver();
    EXPECT_TRUE(paints.painted.contains(window->ToPixel(-40, -40) + QPoint(0, kCaption)));
}

// Aim samples wait for the frame and are drawn together (each shooter's last aim mark only): the
// picture and the bookkeeping are those of drawing every sample at once, however many wait.
TEST_F(TargetWndFixture, AimSamplesDrawnTogetherAreTheSamplesDrawnOneByOne) {
    Open(Flags{kTargetSport, true, true, false, true});
    CTargetWnd& together = *window;
    auto oneByOneWindow = std::make_unique<CTargetWnd>(0, Exercise(Flags{kTargetSport, true, true, false, true}));
    CTargetWnd& oneByOne = *oneByOneWindow;
    oneByOne.show();
    oneByOne.resize(401, 401 + kCaption);
    const int batches[] = {1, 7, 3, 50, 2, 33};  // 50 and 33: more than wait at most
    int i = 0;
    bool lastVisible[2] = {false, false};
    for (int batch : batches) {
        for (int n = 0; n < batch; ++n, ++i) {
            clock.Advance(3);
            const double a = i * 0.07;
            const double x = (i % 40 < 30 ? 60 : 130) * std::cos(a), y = 60 * std::sin(a);  // now and then off the sheet
            const bool visible = i % 17 != 5;
            const int shooter = i % 3 == 0 ? 1 : 0;
            for (CTargetWnd* w : {&together, &oneByOne}) w->ShowAimPoint(visible, shooter, x, y);
            oneByOne.Snapshot();  // draws what waits
            lastVisible[shooter] = visible;
        }
        SCOPED_TRACE(::testing::Message() << "after " << i << " samples");
        EXPECT_EQ(DifferingPixels(together.Snapshot(), oneByOne.Snapshot()), 0);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(together.TraceLength(k), oneByOne.TraceLength(k));
            EXPECT_EQ(together.AimMarkShown(k), lastVisible[k]) << k;
            EXPECT_EQ(oneByOne.AimMarkShown(k), lastVisible[k]) << k;
            EXPECT_EQ(together.AimMarkPixel(k), oneByOne.AimMarkPixel(k));
            EXPECT_EQ(together.ArrowBits(k), oneByOne.ArrowBits(k));
        }
    }
    // Whatever else touches the picture comes after the samples given before it.
    together.ShowAimPoint(true, 0, 5, 5);
    oneByOne.ShowAimPoint(true, 0, 5, 5);
    together.AddShot(5, 5, 0);
    oneByOne.Snapshot();
    oneByOne.AddShot(5, 5, 0);
    EXPECT_EQ(DifferingPixels(together.Snapshot(), oneByOne.Snapshot()), 0);
}

TEST_F(TargetWndFixture, ClearSeriesForgetsShotsAndTracesButKeepsTheLiveTraceDrawn) {
    Open();
    Aim(100, 10);
    window->AddShot(5, 5, 0);
    Aim(40, 10, 50, 0, 10);
    ASSERT_EQ(window->ShotTraceLength(0), 99);
    window->ClearSeries();
    EXPECT_EQ(window->ShotCount(0), 0);
    EXPECT_EQ(window->ShotAt(0, 0).x, kNoPosition);
    EXPECT_EQ(window->ShotTraceLength(0), 0);
    EXPECT_FALSE(window->AimMarkShown(0));
    // What is still on the image is exactly the live trace: removing it leaves the bare face.
    window->EraseAimTrace(0);
    const QImage cleared = window->Snapshot();
    window->RedrawAll(false);
    EXPECT_EQ(DifferingPixels(cleared, window->Snapshot()), 0);
}

TEST_F(TargetWndFixture, DoubleClickMaximisesWithinTheParentAndBack) {
    QWidget workspace;
    workspace.resize(800, 600);
    workspace.show();
    CTargetWnd w(3, Exercise(Flags{}), &workspace);
    int focused = -1;
    w.SetFocusHandler([&](int index) { focused = index; });
    w.show();
    w.setGeometry(50, 40, 201, 201 + kCaption);
    const QRect before = w.geometry();
    w.ToggleMaximised();
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.ClientSize(), QSize(600 - kCaption, 600 - kCaption)) << "the smaller side, then square";
    EXPECT_EQ(w.Snapshot().size(), w.ClientSize());
    w.ToggleMaximised();
    EXPECT_EQ(w.geometry(), before);
    w.activateWindow();
    w.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(focused, 3) << "focus makes the window's target the current one";
}

namespace {

// Takes off everything the window's bookkeeping says is drawn by exclusive-or.
void EraseLiveDrawings(CTargetWnd& window) {
    for (int k = 0; k < 2; ++k) {
        window.EraseAimTrace(k);
        for (int side = 1; side <= 4; ++side) window.SetEdgeArrow(side, false, k);
    }
}

}  // namespace

TEST_F(TargetWndFixture, ShotsDrawnUnderTheLiveDrawingsLeaveThemRemovable) {
    // The shooter thread draws the shots while the aim mark, the live trace and an edge arrow are
    // on the image; taking those off afterwards must leave exactly what a full redraw makes.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        Open();
        window->AddShot(30, 0, 0);
        window->AddShot(0, 30, 0);
        Aim(300, 10);  // the trace runs through both shots
        window->ShowAimPoint(true, 0, 0, 30);  // the mark sits on the latest shot
        window->SetEdgeArrow(1, true, 0);
        ASSERT_GT(window->TraceLength(0), 50);
        ASSERT_TRUE(window->AimMarkShown(0));
        if (how == 0) {
            window->DrawShots();
        } else {
            window->DrawShotsOf(0, 1);
        }
        EraseLiveDrawings(*window);
        const QImage left = window->Snapshot();
        window->RedrawAll(false);
        EXPECT_EQ(DifferingPixels(left, window->Snapshot()), 0);
    }
}

TEST_F(TargetWndFixture, CalibrationMarkDrawnUnderTheLiveDrawingsLeavesThemRemovable) {
    Open();
    window->RedrawAll(false);
    window->DrawCalibrationMark(2);
    const QImage expected = window->Snapshot();

    window->RedrawAll(false);
    Aim(300, 10, -95, 0, 10);  // the trace and the mark cross the left calibration mark
    window->SetEdgeArrow(1, true, 0);
    ASSERT_TRUE(window->AimMarkShown(0));
    window->DrawCalibrationMark(2);
    EraseLiveDrawings(*window);
    EXPECT_EQ(DifferingPixels(expected, window->Snapshot()), 0);
}

TEST_F(TargetWndFixture, FullRedrawKeepsTheOtherShootersTraceRemovable) {
    Open(Flags{kTargetSport, true, true, true, true});
    window->AddShot(30, 0, 1);
    window->AddShot(0, 30, 1);
    Aim(300, 10, 0, 0, 30, 0);  // shooter 0's trace runs through shooter 1's shots
    ASSERT_GT(window->TraceLength(0), 50);
    window->RedrawAll(false);
    EraseLiveDrawings(*window);
    const QImage left = window->Snapshot();
    window->RedrawAll(false);
    EXPECT_EQ(DifferingPixels(left, window->Snapshot()), 0);
}

TEST_F(TargetWndFixture, ShotDrawnAtOnceKeepsTheOtherShootersTraceRemovable) {
    // The same shot of shooter 0, once while shooter 1's trace crosses its path and once without
    // shooter 1: with that trace taken off, both windows must hold the same picture.
    QImage pictures[2];
    for (int withOther = 0; withOther < 2; ++withOther) {
        Open(Flags{kTargetSport, true, true, true, true});
        if (withOther) {
            Aim(300, 10, 0, 20, 10, 1);  // across the path and the shot
            ASSERT_GT(window->TraceLength(1), 50);
        }
        Aim(150, 10, 0, 0, 25, 0);
        window->AddShotAndDraw(0, 25);
        EraseLiveDrawings(*window);
        pictures[withOther] = window->Snapshot();
    }
    EXPECT_EQ(DifferingPixels(pictures[0], pictures[1]), 0);
}

// Each shot copies the face and the shots before it from a picture kept up to date: after a
// clear, a calibration mark and a resize it shows what a window drawn afresh shows.
TEST_F(TargetWndFixture, ShotsCopiedWithTheFaceAreTheShotsThereAre) {
    const Flags plain{kTargetNo8Large, false, false, false};
    Open(plain);
    struct Shot {
        double x, y;
    };
    std::vector<Shot> shots;
    int mark = 0;
    // The window as it is, against one made now with the same shots and mark.
    const auto same = [&](const char* after) {
        CTargetWnd fresh(0, Exercise(plain));
        fresh.show();
        fresh.resize(window->size());
        if (mark) fresh.DrawCalibrationMark(mark);
        for (const Shot& s : shots) fresh.AddShot(s.x, s.y, 0);
        fresh.RedrawAll(false);
        window->RedrawAll(false);
        EXPECT_EQ(DifferingPixels(window->Snapshot(), fresh.Snapshot()), 0) << after;
    };
    const auto shoot = [&](double x, double y) {
        window->AddShotAndDraw(x, y);
        shots.push_back({x, y});
    };
    for (int i = 0; i < 6; ++i) shoot(-50 + 20 * i, 30);
    same("six shots");
    window->ClearSeries();
    shots.clear();
    shoot(10, -20);
    same("a clear");
    window->DrawCalibrationMark(mark = 3);
    shoot(-30, 40);
    same("a calibration mark");
    window->resize(301, 301 + kCaption);
    shoot(5, 5);
    same("a resize");
}
