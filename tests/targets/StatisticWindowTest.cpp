/*
 * Tests the statistics window of one target. Three layout helpers are tested alone: row height,
 * average text and clock value. The rest uses a live window with a 260 x 200 client, probing its
 * snapshots at points derived from the row height R = 16. AddShot and AddSightingShot fill a
 * ShooterResult the way the shooter thread does. ShowFigures and ShowTwoShooters pass it to the
 * window, SetLinkStatus sets the exercise and link state, and SetDisplayMode picks a mode and
 * draws the window whole. PaintProbe counts and bounds repaints, so partial redraws can be checked
 * against the picture a whole drawing gives.
 */
#include <gtest/gtest.h>

#include "WindowProbe.h"
#include "support/TempHome.h"
#include "targets/ExerciseStatisticWindow.h"

using namespace qorw;
using namespace qorw::test;

namespace {

constexpr int kCaption = WorkspaceWindow::kCaptionHeight;

// Target type 2 with the given numbers of scored and sighting shots; two sets the both-shooters
// flag, which changes the window's aspect to 1.6.
ExerciseDescription Exercise(int shots, int sighting = 0, bool two = false) {
    ExerciseDescription e;
    e.TargetTypes[0] = 2;
    e.NumShoots = shots;
    e.NumPreShoots = sighting;
    e.FlagBothShooters = two ? 1 : 0;
    return e;
}

// The latest score and miss code are set for every shot, misses included, while the total only
// grows by scores of zero or more.
void AddShot(ShooterResult& r, double score, int missCode, double x = 0, double y = 0) {
    r.shotList[r.shots++] = {x, y, score, missCode};
    if (score >= 0) r.totalScore += score;
    r.lastScore = score;
    r.lastMissCode = missCode;
}

// A competition's sighting shot as the shooter thread records it.
void AddSightingShot(ShooterResult& r, double score, int missCode, double x = 0, double y = 0) {
    // Sighting shots go to their own list and never touch the total.
    r.sightingList[r.sightingShots++] = {x, y, score, missCode};
    r.lastScore = score;
    r.lastMissCode = missCode;
}

// A 260 x 200 client gives R = 16 and d = 1; the probes below are computed from them.
struct StatisticFixture : ::testing::Test {
    TempHome home;
    CExerciseStatisticWindow window{0};
    const int R = 16;
    // Every probe below depends on R; the assert stops a test at once if this size no longer gives
    // R = 16.
    void SetUp() override {
        window.show();
        window.resize(260, 200 + kCaption);
        window.SetLinkStatus(0, 2, 2, Exercise(10));
        ASSERT_EQ(window.RowHeight(), R);
    }
    // The miss triangle's box (side 1.5 R) of the first column; u, v in 0..1 across it.
    QPoint InBox(double u, double v, int column = 0) const {
        // For R = 16 the first box starts at x = 12 R = 192, y = R + 1.6 + 12 = 29.6, and is 24
        // pixels square. InBox(0.9, 0.5) is then (213, 41). The second column lies 2.25 R = 36
        // pixels further right.
        const double left = 12 * R + (column ? 2.25 * R : 0), top = R + R / 10.0 + 0.75 * R;
        return QPoint(int(left + u * 1.5 * R), int(top + v * 1.5 * R));
    }
    QRgb At(const QImage& image, QPoint p) const { return image.pixel(p); }
    // Where "ПРОМАХ" is written: left of the triangle, around 2.5 R.
    QRect MissTextBand() const { return QRect(R, int(2.5 * R) - 2, 10 * R, 6); }
};

}  // namespace

// Each case has the same smaller of height and width over aspect, except the last two. For 260 x
// 200 at 1.3, min(200, 200) gives R = 16, and halving both sides gives 8.
TEST(StatisticLayout, RowHeightFollowsTheSmallerOfHeightAndWidthOverAspect) {
    struct Case {
        int width, height;
        double aspect;
        int R;
    } cases[] = {{260, 200, 1.3, 16}, {400, 200, 1.3, 16}, {260, 400, 1.3, 16}, {320, 200, 1.6, 16},
                 {130, 100, 1.3, 8}, {600, 240, 1.3, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(StatisticRowHeight(c.width, c.height, c.aspect), c.R) << c.width << "x" << c.height;
}

// With shots, the sum over the shot count to one decimal: 25 / 3 = 8.33 gives "8.3", and 20 / 2
// shows as "10.0". With no shots, the sum itself, with zero as " 0".
TEST(StatisticLayout, AverageIsOneDecimalOrTheSumBeforeTheFirstShot) {
    EXPECT_EQ(AverageText(25, 3), "8.3");
    EXPECT_EQ(AverageText(20, 2), "10.0");
    EXPECT_EQ(AverageText(25, 0), "25");
    EXPECT_EQ(AverageText(0, 0), " 0");
}

// Without a limit the clock shows elapsed time, and -3 shows as 0. With a limit it shows what is
// left: 30 - 12.5 = 17.5. Going 0.06 s over a 2 s limit still shows 0.
TEST(StatisticLayout, ClockShowsTheTimeOrTheTimeLeftNeverBelowZero) {
    ShooterResult r;
    ExerciseDescription e;
    const struct {
        int limit;
        double elapsed, shown;
    } cases[] = {{0, 12.5, 12.5}, {0, -3, 0}, {30, 12.5, 17.5}, {2, 2.0, 0}, {2, 2.06, 0}};
    for (auto c : cases) {
        e.Time = c.limit;
        r.elapsed = c.elapsed;
        EXPECT_DOUBLE_EQ(ClockValue(r, e), c.shown) << c.limit << " s, elapsed " << c.elapsed;
    }
}

// A resize keeps the aspect by shrinking the larger side. A 400-wide request is cut to 200 × 1.3 =
// 260, and a 400-high one to 260 / 1.3 = 200. Two shooters give 260 / 1.6 = 162.5, shown as 163.
TEST_F(StatisticFixture, KeepsItsAspectWhenResized) {
    window.resize(400, 200 + kCaption);
    EXPECT_EQ(window.size(), QSize(260, 200 + kCaption)) << "narrowed to 1.3 x its height";
    EXPECT_EQ(window.RowHeight(), 16);
    window.resize(260, 400 + kCaption);
    EXPECT_EQ(window.size(), QSize(260, 200 + kCaption)) << "lowered to width / 1.3";
    window.SetLinkStatus(0, 2, 2, Exercise(10, 0, true));
    EXPECT_DOUBLE_EQ(window.Aspect(), 1.6);
    EXPECT_EQ(window.size(), QSize(260, 163 + kCaption)) << "two shooters: 1.6";
    EXPECT_EQ(window.Snapshot().size(), QSize(260, 163));
}

// Each case passes a target index, a status and a first status, and expects the link text, the
// scale's maximum and whether the text row is red. Status -3 reads "Отсутствует мишень" with first
// status 1 but "Ошибка связи с тренажером" with -3. Index 5 gives the wrong-number text without
// red.
TEST_F(StatisticFixture, LinkStatusTextScaleAndColour) {
    struct Case {
        int index, status, first;
        const char* text;
        int maximum;
        bool red;
    } cases[] = {
        {0, 2, 2, "Уровень сигнала", 16000, false},
        {0, 1, 1, "Уровень сигнала", 8000, false},
        {0, 0, 1, "Уровень сигнала", 8000, true},  // unknown: text and scale stay
        {0, -2, 1, "Мишень не подключена", 8000, true},
        {0, -3, 1, "Отсутствует мишень", 8000, true},
        {0, -3, -3, "Ошибка связи с тренажером", 8000, true},
        {0, -4, 1, "Нет связи с тренажером", 8000, true},
        {0, -1, 1, "Ошибка контрольной суммы", 8000, true},
        {0, 3, 3, "Уровень сигнала", 16000, false},
        {5, 3, 3, "Неверный номер мишени", 16000, false},
    };
    // d = 16 / 10 = 1, so the link row's band runs from y = 145 for one row height.
    const int d = R / 10;
    const QRect band(0, d + 9 * R, 260, R);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window.SetLinkStatus(c.index, c.status, c.first, Exercise(10));
        EXPECT_EQ(window.LinkText(), QString::fromUtf8(c.text));
        EXPECT_EQ(window.Scale().maximum, c.maximum);
        const QImage image = window.Snapshot();
        // The text is either red or dark, never both, so each count must fit the case's colour.
        EXPECT_EQ(CountPixels(image, band, IsRed) > 20, c.red);
        EXPECT_EQ(CountPixels(image, band, IsDark) > 20, !c.red);
    }
    // After the last case, the good range is 15% to 90% of the 16000 maximum: 2400 and 14400.
    EXPECT_EQ(window.Scale().low, 2400);
    EXPECT_EQ(window.Scale().high, 14400);
}

// Each miss code points the triangle to one side or corner of its box: 7 right, 1 left, 4 top, 5
// bottom, 2 top left, 6 bottom right. The red probe is inside the mark and the white probe outside
// it. Code 9 is stored with score -3, and its white probe lies 0.6 box above the box, since the
// whole box is red.
TEST_F(StatisticFixture, MissTrianglePointsToTheSideOfTheMiss) {
    struct Case {
        int code;
        double redU, redV;      // inside the mark
        double whiteU, whiteV;  // outside it
    } cases[] = {
        {7, 0.9, 0.5, 0.9, 0.1},   {1, 0.1, 0.5, 0.1, 0.1}, {4, 0.5, 0.1, 0.1, 0.1},
        {5, 0.5, 0.9, 0.1, 0.9},   {2, 0.15, 0.15, 0.9, 0.1}, {6, 0.85, 0.85, 0.1, 0.9},
        {9, 0.05, 0.05, 0.5, -0.6},  // the red square fills its whole box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ShooterResult r;
        AddShot(r, c.code == 9 ? -3 : -1, c.code, 150, 0);
        window.ShowFigures(r, 0);
        const QImage image = window.Snapshot();
        EXPECT_TRUE(IsRed(At(image, InBox(c.redU, c.redV))));
        EXPECT_TRUE(IsWhite(At(image, InBox(c.whiteU, c.whiteV))));
        EXPECT_GT(CountPixels(image, MissTextBand(), IsRed), 50) << "ПРОМАХ";
    }
    // A scored hit leaves the top 8 R rows free of red, so neither the triangle nor "ПРОМАХ"
    // remains.
    ShooterResult hit;
    AddShot(hit, 9, 0);
    window.ShowFigures(hit, 0);
    EXPECT_EQ(CountPixels(window.Snapshot(), QRect(0, 0, 260, 8 * R), IsRed), 0) << "a hit shows no miss";
}

// In competition with a sighting phase, a missed sighting shot shows its triangle but never
// "ПРОМАХ". A following sighting hit clears it. A scored miss with code 1 brings both the text and
// a left-pointing triangle.
TEST_F(StatisticFixture, CompetitionSightingShowsTheTriangleOfAMissedSightingShot) {
    window.SetDisplayMode(StatisticMode::Competition);
    window.SetLinkStatus(0, 2, 2, Exercise(5, 3));
    // As the shooter thread keeps it: sighting shots in their own list, no scored shot yet.
    ShooterResult r;
    r.sightingPhase = 1;
    AddSightingShot(r, 8, 0);
    AddSightingShot(r, -1, 7, 150, 0);
    window.ShowFigures(r, 0);
    QImage image = window.Snapshot();
    EXPECT_TRUE(IsRed(At(image, InBox(0.9, 0.5)))) << "the missed sighting shot's triangle";
    EXPECT_EQ(CountPixels(image, MissTextBand(), IsRed), 0) << "no ПРОМАХ while sighting";

    AddSightingShot(r, 9, 0);  // the next sighting shot hits: the triangle goes
    window.ShowFigures(r, 0);
    EXPECT_TRUE(IsWhite(At(window.Snapshot(), InBox(0.9, 0.5))));

    r.sightingPhase = 0;  // a scored shot that misses: ПРОМАХ and its triangle
    AddShot(r, -1, 1, -150, 0);
    window.ShowFigures(r, 0);
    image = window.Snapshot();
    EXPECT_TRUE(IsRed(At(image, InBox(0.1, 0.5))));
    EXPECT_GT(CountPixels(image, MissTextBand(), IsRed), 50);
}

TEST_F(StatisticFixture, TheFiguresAreTakenWithoutTheAimTraces) {
    // The shooter thread shows its figures at every pass: copying the traces there would cost
    // an allocation and the whole traces each time.
    ShooterResult r;
    AddShot(r, 9, 0);
    r.shotTraces.resize(1);
    r.shotTraces[0].points.resize(500);
    window.ShowFigures(r, 0);
    EXPECT_EQ(window.Figures().shots, 1);
    EXPECT_TRUE(window.Figures().shotTraces.empty());
    // The two-shooter path drops the traces the same way.
    window.ShowTwoShooters(r, r);
    EXPECT_TRUE(window.Figures().shotTraces.empty());
}

TEST_F(StatisticFixture, FiguresThatShowNothingNewAreNeitherDrawnNorRepainted) {
    PaintProbe paints(window);
    ShooterResult r;
    // 1.21 and 1.24 both show as "1.2", so the second call changes nothing on screen and must
    // cause no paint.
    r.elapsed = 1.21;
    r.level[0] = 5000;
    AddShot(r, 9, 0);
    window.ShowFigures(r, 0);
    paints.Settle();
    const QImage before = window.Snapshot();

    r.elapsed = 1.24;  // still "1.2" on the clock
    window.ShowFigures(r, 0);
    paints.Deliver();
    EXPECT_EQ(paints.paints, 0);
    EXPECT_EQ(window.Figures().elapsed, 1.24) << "the newest figures are kept all the same";

    // Paint regions are in window coordinates, so the bar's row int(10.6 × 16) = 169 is moved down
    // by the caption; x = 130 is the middle of the width.
    const int barY = int(10.6 * R) + kCaption;
    r.level[0] = 9000;  // only the level bar changes
    window.ShowFigures(r, 0);
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_TRUE(paints.painted.contains(QPoint(130, barY)));
    EXPECT_LE(paints.painted.boundingRect().height(), R) << "the bar alone";
    const QImage bar = window.Snapshot();
    // The rows above the link band, 0 to 9 R, must match the earlier snapshot pixel for pixel, so
    // only the bar was redrawn.
    EXPECT_EQ(DifferingPixels(bar.copy(0, 0, 260, 9 * R), before.copy(0, 0, 260, 9 * R)), 0);
    // The bar alone drawn over the picture is the picture drawn whole.
    window.SetDisplayMode(StatisticMode::Normal);
    EXPECT_EQ(DifferingPixels(window.Snapshot(), bar), 0);

    paints.Settle();
    // 1.26 rounds to "1.3": one paint, confined to the clock's row between 5 R and 6 R + 1 below
    // the caption.
    r.elapsed = 1.26;  // the clock turns to "1.3"
    window.ShowFigures(r, 0);
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    const QRect clock = paints.painted.boundingRect();
    EXPECT_GE(clock.top(), kCaption + 5 * R) << "the clock's row alone";
    EXPECT_LE(clock.bottom(), kCaption + 6 * R + 1);

    // The clock and the level at once, as the last figures of a series may bring them.
    r.elapsed = 1.36;
    r.level[0] = 3000;
    window.ShowFigures(r, 0);
    const QImage both = window.Snapshot();
    window.SetDisplayMode(StatisticMode::Normal);
    EXPECT_EQ(DifferingPixels(window.Snapshot(), both), 0) << "both drawn";

    paints.Settle();
    // A new shot of 7 gives a sum of 9 + 7 = 16, shown after a single repaint.
    AddShot(r, 7, 0);
    window.ShowFigures(r, 0);
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_TRUE(window.ShownTexts().contains("Сумма 16"));
}

// The shooter thread's figures change the clock ten times a second: the clock alone is drawn
// again, and the picture is the one a whole drawing gives.
TEST_F(StatisticFixture, TheClockAloneDrawnAgainIsThePictureDrawnWhole) {
    struct Case {
        StatisticMode mode;
        bool two;
        int time;
    } cases[] = {{StatisticMode::Normal, false, 0},    {StatisticMode::Normal, false, 120},
                 {StatisticMode::Competition, false, 0}, {StatisticMode::Competition, false, 60},
                 {StatisticMode::Normal, true, 0},     {StatisticMode::Competition, true, 30}};
    PaintProbe paints(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << (c.two ? " two" : " one") << " limit " << c.time);
        ExerciseDescription e = Exercise(5, 2, c.two);
        e.Time = c.time;
        window.SetLinkStatus(0, 2, 2, e);
        window.SetDisplayMode(c.mode);
        ShooterResult r, second;
        r.level[0] = r.level[1] = 6000;
        AddSightingShot(r, 9, 0);
        AddShot(r, 8, 0);
        AddShot(second, -1, 3, -150, 150);
        const auto show = [&](double elapsed) {
            r.elapsed = second.elapsed = elapsed;
            if (c.two) window.ShowTwoShooters(r, second);
            else window.ShowFigures(r, 0);
        };
        show(0);
        // The times fall on both sides of a tenth's rounding, e.g. 0.04 shows "0.0" and 0.06 shows
        // "0.1". They also include points where the number gains a digit: 9.96 rounds to "10.0"
        // and 99.96 to "100.0". Each time must redraw no more than the clock's row.
        for (double elapsed : {0.04, 0.06, 0.26, 9.96, 10.04, 29.93, 59.97, 99.96, 100.04, 119.99}) {
            paints.Settle();
            show(elapsed);
            paints.Deliver();
            EXPECT_LE(paints.painted.boundingRect().height(), R + 2) << elapsed << " s: the clock's row at most";
            const QImage clockAlone = window.Snapshot();
            const QString texts = window.ShownTexts();
            // Redrawing whole must leave both the picture and the texts unchanged, in every mode
            // and with one or two shooters.
            window.SetDisplayMode(c.mode);  // a whole drawing
            EXPECT_EQ(DifferingPixels(clockAlone, window.Snapshot()), 0) << elapsed << " s";
            EXPECT_EQ(texts, window.ShownTexts()) << elapsed << " s";
        }
    }
}

TEST_F(StatisticFixture, StripShowsFiredShotsAndHighlightsTheReviewedOne) {
    window.SetLinkStatus(0, 2, 2, Exercise(5));
    ShooterResult r;
    AddShot(r, 10, 0);
    AddShot(r, -1, 7, 150, 0);
    AddShot(r, 8, 0);
    // Five circles over 258 pixels would be 51 wide; more than 2 R, so they are 1.5 R = 24.
    const int d = 1, f = 24;
    // Upper half only: "ПРОМАХ" of a reviewed miss reaches into the lower half.
    const auto circle = [&](int i) { return QRect(d + 1 + i * f, d + 1, f - 1, f / 2); };
    const auto fired = [&](const QImage& image, int i) {
        return IsWhite(image.pixel(circle(i).center().x(), d + 4));  // top of the window-coloured disc
    };
    // In competition, the three fired shots have white discs and the two unfired circles do not;
    // no circle is red while nothing is reviewed.
    window.SetDisplayMode(StatisticMode::Competition);
    window.ShowFigures(r, 0);
    QImage image = window.Snapshot();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fired(image, i), i < 3) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CountPixels(image, circle(i), IsRed), 0) << i;

    // In review, shot number 2 is the second shot, so circle 1 turns red. The link rows 9 R to 12
    // R carry no red, since the link status is not shown. The triangle shows shot 2's miss code 7.
    window.SetDisplayMode(StatisticMode::Review);
    window.ShowFigures(r, 2);
    image = window.Snapshot();
    EXPECT_GT(CountPixels(image, circle(1), IsRed), 20);
    EXPECT_EQ(CountPixels(image, circle(0), IsRed), 0);
    EXPECT_EQ(CountPixels(image, QRect(0, 9 * R, 260, 3 * R), IsRed), 0) << "no link status in review";
    EXPECT_TRUE(IsRed(At(image, InBox(0.9, 0.5)))) << "shot 2 was a miss to the right";
}

// W = 260 - 3.2 = 256.8 is the bar's full width for the 16000 maximum. For 8000, the bar ends near
// x = 1 + 128.4, so the probe at x = 133 is white. The bar's start is dark inside 2400..14400 and
// red outside it. The scale shows red at its left end and pure green in the middle.
TEST_F(StatisticFixture, LevelBarIsBlackInsideTheGoodRangeAndRedOutside) {
    const int d = 1;
    const double W = 260 - R / 5.0;
    const int barY = int(10.6 * R), scaleY = int(11 * R + R / 10.0);
    for (int level : {1000, 8000, 15000}) {
        ShooterResult r;
        r.level[0] = level;
        window.ShowFigures(r, 0);
        const QImage image = window.Snapshot();
        const bool good = level >= 2400 && level <= 14400;
        const QRgb start = image.pixel(d + 3, barY);
        EXPECT_TRUE(good ? IsDark(start) : IsRed(start)) << level;
        EXPECT_TRUE(IsWhite(image.pixel(int(d + W * level / 16000.0) + 4, barY))) << level;
        EXPECT_TRUE(IsRed(image.pixel(d + 5, scaleY)));
        EXPECT_EQ(image.pixel(int(d + W / 2), scaleY) & 0xFFFFFF, 0x00FF00u);
    }
}

// The level changes with almost every sample: the bars are drawn when the window is painted,
// with the newest level, and the window shows what a whole drawing of it shows.
TEST_F(StatisticFixture, LevelBarsPaintedShowTheNewestLevel) {
    // Only the last of the four levels must show: 9000 ends the bar near x = 1 + 144.45. The
    // pixels at 141 are dark and those at 149 white.
    const int d = 1;
    const double W = 260 - R / 5.0;
    const int barY = int(10.6 * R) + kCaption;
    ShooterResult r;
    for (int level : {3000, 15000, 6000, 9000}) {
        r.level[0] = level;
        window.ShowFigures(r, 0);
    }
    PaintProbe(window).Deliver();  // the bars are drawn at the frame
    const QImage painted = window.grab().toImage();
    EXPECT_TRUE(IsDark(painted.pixel(int(d + W * 9000 / 16000.0) - 4, barY)));
    EXPECT_TRUE(IsWhite(painted.pixel(int(d + W * 9000 / 16000.0) + 4, barY)));
    window.SetDisplayMode(StatisticMode::Normal);  // a whole drawing
    EXPECT_EQ(DifferingPixels(window.grab().toImage(), painted), 0);
}

// A closed window takes no figures: ShowFigures sets DrawingFinished at once so a waiting thread
// is not held, and no picture exists.
TEST_F(StatisticFixture, ReleasedWindowIgnoresFiguresAndSignalsAtOnce) {
    window.close();
    ShooterResult r;
    AddShot(r, 5, 0);
    window.ShowFigures(r, 0);
    EXPECT_TRUE(window.DrawingFinished().IsSet());
    EXPECT_TRUE(window.Snapshot().isNull());
}

// Every display mode with the texts it shows (the window's accessible description, read row by
// row) and a picture of it in the gallery.
TEST(StatisticDisplay, EachModeShowsItsTexts) {
    // 3.25 s shows as "3.3" and 41.26 as "41.3". The scored sum is 9 + 10 + 6 = 25 with the miss
    // left out, and the average 25 / 4 = 6.25 shows as "6.3". Competition lists the sighting 8 and
    // miss, then the scored shots, with "пр" for each miss.
    TempHome home;
    ShooterResult r;
    r.firstShotTime = 3.25;
    r.elapsed = 41.26;
    r.level[0] = 9000;
    AddShot(r, 9, 0);
    AddShot(r, 10, 0);
    AddShot(r, -1, 7, 150, 0);
    AddShot(r, 6, 0);
    r.sightingShots = 2;
    r.sightingList[0] = {0, 0, 8, 0};
    r.sightingList[1] = {0, 0, -1, 4};

    const char* const table =
        "Первый выстрел, сек. 3.3\nВремя стрельбы, сек. 41.3\nРезультат выстрела %1\nСумма 25\nСредний результат 6.3";
    const char* const competition =
        "8 пр 9 10 пр 6\n%1Первый выстрел, сек. 3.3\nВремя стрельбы, сек. 41.3\nРезультат выстрела %2\nСумма 25";
    struct Case {
        const char* picture;
        StatisticMode mode;
        ExerciseDescription exercise;
        int shotNumber, status;
        QString texts;
    } cases[] = {
        {"statistics-0-normal-miss", StatisticMode::Normal, Exercise(10), 3, 2,
         "Произведен выстрел N 3\nПРОМАХ\n" + QString(table).arg(0) + "\nУровень сигнала"},
        {"statistics-0-normal-hit", StatisticMode::Normal, Exercise(10), 2, 2,
         "Произведен выстрел N 2\n" + QString(table).arg(10) + "\nУровень сигнала"},
        {"statistics-1-counter", StatisticMode::CounterOnly, Exercise(10), 0, 2,
         "Произведен выстрел N 4\nУровень сигнала"},
        {"statistics-2-competition", StatisticMode::Competition, Exercise(6, 2), 0, 2,
         QString(competition).arg("").arg(6) + "\nУровень сигнала"},
        {"statistics-3-review-shot3", StatisticMode::Review, Exercise(6, 2), 3, 2,
         QString(competition).arg("ПРОМАХ\n").arg(0)},
        {"statistics-link-missing", StatisticMode::Normal, Exercise(10), 0, -2,
         "Произведен выстрел N 4\n" + QString(table).arg(6) + "\nМишень не подключена"},
    };
    // Shot number 0 shows the latest shot, the fourth with 6. Number 3 reviews the miss, whose
    // result reads 0 with "ПРОМАХ".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CExerciseStatisticWindow w(1);
        w.show();
        w.resize(390, 300 + kCaption);
        w.SetLinkStatus(1, c.status, 2, c.exercise);
        w.SetDisplayMode(c.mode);
        w.ShowFigures(r, c.shotNumber);
        EXPECT_EQ(w.ShownTexts(), c.texts);
        // The accessible description is checked after a delivered paint and must equal the texts
        // shown; window 1's name is "Стрелок N2".
        PaintProbe(w).Deliver();
        EXPECT_EQ(w.accessibleName(), "Стрелок N2");
        EXPECT_EQ(w.accessibleDescription(), c.texts);
        SaveToGallery(w, c.picture);
    }

    // The second shooter's 7 and a miss give a sum of 7 and an average of 7 / 2 = 3.5. With no
    // first-shot time set, that column reads 0.0.
    ShooterResult second;
    AddShot(second, 7, 0);
    AddShot(second, -1, 2, -150, -150);
    r.level[1] = 1500;
    CExerciseStatisticWindow two(2);
    two.show();
    two.SetLinkStatus(2, 3, 3, Exercise(10, 0, true));
    two.resize(480, 300 + kCaption);
    two.ShowTwoShooters(r, second);
    EXPECT_EQ(two.ShownTexts(),
              "Произведен выстрел N 4 2\nПРОМАХ\nПервый выстрел, сек. 3.3 0.0\nВремя стрельбы, сек. 41.3\n"
              "Результат выстрела 6 0\nСумма 25 7\nСредний результат 6.3 3.5\nУровень сигнала");
    SaveToGallery(two, "statistics-two-shooters");
}
