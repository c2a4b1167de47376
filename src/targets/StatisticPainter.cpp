/*
 * Draws one frame of the statistics window into a QPainter from a StatisticLayout, and provides
 * the helpers the window shares: row height, clock text, average, result comparison and the
 * reading order of drawn texts. DrawFigures picks the display mode: Normal writes a table column,
 * CounterOnly only the shot count, and Competition a strip of shot circles. Review is Competition
 * with one circle picked out and no link status. Every position derives from the row height R and
 * the margin d = R/10. Each Text call also notes its text in the optional shown list. DrawClock,
 * DrawClockIn and DrawLevelBars redraw only their part over an earlier frame, at the coordinates
 * the full drawing used.
 */
#include "targets/StatisticPainter.h"

#include <QFontMetrics>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "targets/Scoring.h"
#include "targets/WindowColours.h"
#include "ui/FontMapping.h"

namespace qorw {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Shot numbers are 1-based. 0, a number beyond the shots fired or a number beyond the list's
// capacity gives null, which callers treat as no shot: score 0 and no miss code.
const ShotRecord* ShotAt(const ShooterResult& result, int n) {
    if (n < 1 || n > result.shots || n > kMaxShots) return nullptr;
    return &result.shotList[n - 1];
}

// Before the first scored shot of a competition the latest shot is a sighting shot, kept in the
// sighting list; the record's last miss code is that shot's (of this shooter's channel).
bool SightingShotIsLatest(const ShooterResult& result, int n) { return n == 0 && result.sightingShots > 0; }

// A null shot, a miss or any score of zero or below shows as 0.
int ShownScore(const ShotRecord* shot) {
    return shot && shot->score > 0 ? int(shot->score) : 0;
}

// The level bars: their width and the middle of bar 0 or 1, on the row height R.
int BarWidth(int R) { return int(R / 3.0 + 1); }
// Bar 0 sits 10.5 rows plus the margin down, and bar 1 one row lower; with R = 20 that is y 212
// and 232.
double BarY(int R, int bar) { return 3 * R + R / 10.0 + 7.5 * R + bar * R; }

// printf-style formatting, so the value's type must match the conversion: %d takes the int
// overload and %lf the double one.
QString Fmt(const char* format, double value) { return QString::asprintf(format, value); }
QString Fmt(const char* format, int value) { return QString::asprintf(format, value); }

}  // namespace

double ClockValue(const ShooterResult& result, const ExerciseDescription& exercise) {
    const double elapsed = std::max(0.0, result.elapsed);
    // A thread ends a few milliseconds after the limit: the time left never goes below zero.
    return exercise.Time > 0 ? std::max(0.0, exercise.Time - elapsed) : elapsed;
}

// Font sizes follow the cell height: label and value fill one row plus a pixel, the sighting
// banner about two rows and the miss banner three. Weight 700 is bold.
StatisticFonts::StatisticFonts(int R)
    : label(CellHeightFont("Courier New", R + 1, 400)),
      value(CellHeightFont("Courier New", R + 1, 700)),
      sighting(CellHeightFont("Courier New", int(2 * (R + 1) + 1), 700)),
      miss(CellHeightFont("Courier New", int(3 * (R + 1)), 700)) {}

// Example: 600×480 with aspect 1.5 needs 720 of width, which is more than 600, so R = int(600 /
// 1.5 / 12) = 33; otherwise R is height / 12. The small epsilon keeps an exact fit on the height
// branch.
int StatisticRowHeight(int clientWidth, int clientHeight, double aspect) {
    if (clientHeight * aspect > clientWidth + 1e-9) return int(clientWidth / aspect / 12);
    return clientHeight / 12;
}

// Example: total 47 over 5 shots gives "9.4"; with no shots the total is written as an integer of
// width 2.
QString AverageText(double total, int shots) {
    if (shots > 0) return Fmt("%0.1lf", total / shots);
    return Fmt("%2d", int(total));
}

// The table of the normal display writes the clock rounded to a tenth.
QString TableClockText(const ShooterResult& r, const ExerciseDescription& exercise) {
    // Rounds half up to a tenth before the one-decimal format: 12.34 gives floor(123.9) / 10 =
    // 12.3, and 12.36 gives 12.4.
    return Fmt("%6.1lf", std::floor(ClockValue(r, exercise) * 10 + 0.5) / 10);
}

// Follows ClockText case by case, giving NaN wherever that text is empty: two shooters in review,
// counter-only mode and any unlisted mode.
double ClockSeconds(const StatisticLayout& l, const ShooterResult& r, bool twoShooters) {
    switch (l.mode) {
        case StatisticMode::Normal:
        case StatisticMode::Competition: return ClockValue(r, *l.exercise);
        case StatisticMode::Review: return twoShooters ? std::nan("") : std::max(0.0, r.elapsed);
        default: return std::nan("");
    }
}

// For two shooters only the table modes write a clock. For one shooter, Normal rounds to a tenth,
// Competition lets printf round the time left, and Review counts elapsed time up whatever the
// limit.
QString ClockText(const StatisticLayout& l, const ShooterResult& r, bool twoShooters) {
    if (twoShooters) {
        const bool table = l.mode == StatisticMode::Normal || l.mode == StatisticMode::Competition;
        return table ? TableClockText(r, *l.exercise) : QString();
    }
    switch (l.mode) {
        case StatisticMode::Normal: return TableClockText(r, *l.exercise);
        case StatisticMode::Competition: return Fmt("%6.1lf", ClockValue(r, *l.exercise));
        case StatisticMode::Review: return Fmt("%6.1lf", std::max(0.0, r.elapsed));
        default: return QString();
    }
}

// Counts, phase, times and scores are compared first; then each list is compared shot by shot over
// only its filled entries, with counts clamped to the arrays' sizes.
bool SameFigures(const ShooterResult& a, const ShooterResult& b) {
    if (a.shots != b.shots || a.sightingShots != b.sightingShots || a.sightingPhase != b.sightingPhase ||
        a.firstShotTime != b.firstShotTime || a.lastScore != b.lastScore || a.totalScore != b.totalScore ||
        a.lastMissCode != b.lastMissCode)
        return false;
    const auto same = [](const ShotRecord* x, const ShotRecord* y, int n) {
        for (int i = 0; i < n; ++i)
            if (x[i].x != y[i].x || x[i].y != y[i].y || x[i].score != y[i].score || x[i].missCode != y[i].missCode)
                return false;
        return true;
    };
    return same(a.shotList, b.shotList, std::clamp(a.shots, 0, kMaxShots)) &&
           same(a.sightingList, b.sightingList, std::clamp(a.sightingShots, 0, kMaxSightingShots));
}

// The stable sort keeps the drawing order for equal positions, and blank texts are dropped.
// Example: (10,0,"A"), (50,0,"B"), (10,20,"C") gives "A B\nC". The separator compares with the
// previous sorted entry, even when that entry was blank.
QString ReadingOrder(std::vector<ShownText> texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const ShownText& a, const ShownText& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    QString out;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString text = texts[i].text.trimmed();
        if (text.isEmpty()) continue;
        if (!out.isEmpty()) out += i > 0 && texts[i - 1].y == texts[i].y ? QLatin1Char(' ') : QLatin1Char('\n');
        out += text;
    }
    return out;
}

// d_ uses integer division: R = 25 gives a margin of 2.
StatisticPainter::StatisticPainter(QPainter& painter, const StatisticLayout& layout, std::vector<ShownText>* shown)
    : p_(painter), l_(layout), shown_(shown), R_(layout.rowHeight), d_(layout.rowHeight / 10) {}

void StatisticPainter::Note(int x, int y, const QString& text) {
    if (shown_) shown_->push_back({x, y, text});
}

int StatisticPainter::Width(const QFont& font, const QString& text) const {
    return QFontMetrics(font).horizontalAdvance(text);
}

// QPainter::drawText takes a baseline, so the font's ascent is added to let callers give the top
// of the cell, which is also what Note records.
void StatisticPainter::Text(int x, int y, const QString& text) {
    p_.drawText(x, y + QFontMetrics(p_.font()).ascent(), text);
    Note(x, y, text);
}

void StatisticPainter::TextEndingAt(int right, int y, const QString& text) {
    Text(right - Width(p_.font(), text), y, text);
}

void StatisticPainter::DrawFigures(const ShooterResult& result, int shotNumber) {
    p_.fillRect(p_.viewport(), WindowColour());
    p_.setPen(WindowTextColour());
    // A shotNumber of 0 means the latest shot, that is the count of shots fired.
    const int n = shotNumber != 0 ? shotNumber : result.shots;
    switch (l_.mode) {
        case StatisticMode::Normal:
            DrawNormalColumn(result, n, 0, 0);
            break;
        case StatisticMode::CounterOnly:
            DrawCounter(result);
            break;
        case StatisticMode::Competition:
            DrawCompetition(result, n, false);
            break;
        case StatisticMode::Review:
            DrawCompetition(result, n, true);
            return;  // stored results have no live link
    }
    // Normal, CounterOnly and Competition end with the link text, the signal scale and one level
    // bar.
    DrawLinkStatus(result.level, LevelBars(l_, false));
}

void StatisticPainter::DrawTwoShooters(const ShooterResult& first, const ShooterResult& second) {
    p_.fillRect(p_.viewport(), WindowColour());
    p_.setPen(WindowTextColour());
    // Only the table modes draw columns here, each for the latest shot; column 1 appears only when
    // the exercise flags both shooters. Review draws nothing but the background.
    if (l_.mode == StatisticMode::Normal || l_.mode == StatisticMode::Competition) {
        DrawNormalColumn(first, first.shots, 0, first.sightingPhase);
        if (l_.exercise->FlagBothShooters) DrawNormalColumn(second, second.shots, 1, second.sightingPhase);
    }
    if (l_.mode != StatisticMode::Review) DrawLinkStatus(first.level, LevelBars(l_, true));
}

void StatisticPainter::DrawSighting(const ShooterResult& result) {
    // The banner appears only during the sighting phase, with its middle 2.5 rows below the
    // margin.
    if (!result.sightingPhase) return;
    p_.setFont(l_.fonts->sighting);
    p_.setPen(kBlue);
    const QFontMetrics metrics(p_.font());
    Text(d_, int(d_ + 2.5 * R_) - metrics.height() / 2, QStringLiteral("ПРИСТРЕЛКА"));
    p_.setPen(WindowTextColour());
}

// Column 0 writes the header, labels and sighting banner. Column 1 writes only values, whose right
// edges move right by the wider sample text ("000    000", "0000.0 0000.0") so that they end
// beside column 0's. Column 1 writes no clock.
void StatisticPainter::DrawNormalColumn(const ShooterResult& result, int n, int column, int sightingFlag) {
    const StatisticTexts& t = *l_.texts;
    const QFont& label = l_.fonts->label;
    p_.setFont(label);
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setBackground(WindowColour());
    if (column == 0) {
        Text(d_, d_, t.header);
        const QString* labels[] = {&t.firstShot, &t.shootingTime, &t.shotResult, &t.sum, &t.average};
        for (int i = 1; i <= 5; ++i) Text(d_, d_ + (i + 3) * R_, *labels[i - 1]);
        DrawSighting(result);
    }
    p_.setFont(l_.fonts->value);
    const bool second = column == 1;
    TextEndingAt(d_ + Width(label, t.header) + Width(p_.font(), second ? "000    000" : "000"), d_, Fmt("%i", n));
    const int end = d_ + Width(label, t.firstShot) + Width(p_.font(), second ? "0000.0 0000.0" : "0000.0");
    TextEndingAt(end, d_ + 4 * R_, Fmt("%6.1lf", result.firstShotTime));
    if (!second) TextEndingAt(end, d_ + 5 * R_, TableClockText(result, *l_.exercise));
    const ShotRecord* shot = ShotAt(result, n);
    TextEndingAt(end, d_ + 6 * R_, Fmt("%2d", ShownScore(shot)));
    TextEndingAt(end, d_ + 7 * R_, Fmt("%2d", int(result.totalScore)));
    TextEndingAt(end, d_ + 8 * R_, AverageText(result.totalScore, result.shots));
    p_.setBackgroundMode(Qt::TransparentMode);
    // The second shooter, or a latest shot that is a sighting shot, takes the result's last miss
    // code; otherwise the code of shot n, or 0 without a shot.
    const int code = second || SightingShotIsLatest(result, n) ? result.lastMissCode : (shot ? shot->missCode : 0);
    DrawMiss(code, sightingFlag, column);
}

// Counter-only shows the header with the shot count after it, and nothing else but the link
// status.
void StatisticPainter::DrawCounter(const ShooterResult& result) {
    p_.setFont(l_.fonts->label);
    Text(d_, d_, l_.texts->header);
    const int x = d_ + Width(l_.fonts->label, l_.texts->header);
    p_.setFont(l_.fonts->value);
    Text(x, d_, Fmt("%i", result.shots));
}

void StatisticPainter::DrawCompetition(const ShooterResult& result, int n, bool review) {
    const StatisticTexts& t = *l_.texts;
    p_.setPen(WindowTextColour());
    p_.setFont(l_.fonts->label);
    // The result strip takes the header's row; the header would only show between its circles.
    const QString* labels[] = {&t.firstShot, &t.shootingTime, &t.shotResult, &t.sum};
    for (int i = 1; i <= 4; ++i) Text(d_, d_ + (i + 3) * R_, *labels[i - 1]);
    DrawSighting(result);

    const int exerciseShots = l_.exercise->NumShoots;
    // In review, when n names a shot of the exercise, the score shown is that shot's own;
    // otherwise it is the result's last score.
    const bool ownShot = review && n > 0 && n <= exerciseShots;
    const ShotRecord* shot = ShotAt(result, n);
    // In review the highlighted circle comes after the sighting circles: 3 sighting shots and n =
    // 2 give index 4, the fifth circle. Live displays pass -1, so no circle is highlighted and the
    // sighting circles are red instead.
    DrawStrip(result, review ? result.sightingShots + n - 1 : -1, review);
    if (review) {
        // Review shows a miss only when the selected shot's score is negative, using that shot's
        // own code. Live display uses the last miss code for a missed shot n or a latest sighting
        // shot.
        if (shot && shot->score < 0) DrawMiss(shot->missCode, result.sightingPhase, 0);
    } else if ((shot && shot->score < 0) || SightingShotIsLatest(result, n)) {
        DrawMiss(result.lastMissCode, result.sightingPhase, 0);
    }

    p_.setFont(l_.fonts->value);
    p_.setPen(WindowTextColour());
    const int P = Width(l_.fonts->value, t.header);
    const double score = ownShot ? (shot ? shot->score : 0) : result.lastScore;
    // Values start one row before the end of the header, measured in the value font.
    Text(d_ + P - R_, d_ + 4 * R_, Fmt("%6.1lf", result.firstShotTime));
    Text(d_ + P - R_, d_ + 5 * R_, ClockText(l_, result, false));
    // A reviewed shot beyond the held scores leaves its score cell blank.
    if (!ownShot || n <= HeldShots(result)) Text(d_ + P, d_ + 6 * R_, Fmt("%2d", std::max(0, int(score))));
    Text(d_ + P, d_ + 7 * R_, Fmt("%2d", int(result.totalScore)));
}

int StatisticPainter::HeldShots(const ShooterResult& result) const { return qorw::HeldShots(result, l_.shotsHeld); }

void StatisticPainter::DrawStrip(const ShooterResult& result, int highlight, bool review) {
    // Slots are the sighting shots then the exercise shots, each count clamped to its list.
    // Example: width 400, R 20, d 2 and N 13 give f = 396 / 13 = 30, which is within 2R; the font
    // is int(396 × 0.6 / 13 + 1) = 19.
    const int N = std::clamp(l_.exercise->NumPreShoots, 0, kMaxSightingShots) +
                  std::clamp(l_.exercise->NumShoots, 0, kMaxShots);
    if (N <= 0) return;
    int f = std::max(0, (l_.width - 2 * d_) / N);
    if (f > 2 * R_) f = int(1.5 * R_);
    const int sighted = std::clamp(result.sightingShots, 0, kMaxSightingShots);
    const int fired = sighted + std::clamp(result.shots, 0, kMaxShots);
    double fontHeight = (l_.width - R_ / 5.0) * 0.6 / N + 1;
    if (fontHeight > 1.5 * R_) fontHeight = int(1.1 * R_);
    const QFont stripFont = CellHeightFont("Courier New", int(fontHeight), 700);
    p_.setFont(stripFont);
    int x = d_ + 1;
    for (int i = 0; i < N; ++i, x += f) {
        // A circle counts as sighting when it is a fired sighting shot, or, before any scored
        // shot, an unfired sighting slot.
        const bool sighting = i < sighted || (i >= fired && i < l_.exercise->NumPreShoots && result.shots == 0);
        const bool red = review ? i == highlight : sighting;
        const QColor colour = red ? kRed : WindowTextColour();
        p_.setPen(QPen(colour, 1));
        p_.setBrush(colour);
        p_.drawEllipse(QRect(QPoint(x, d_ + 1), QPoint(x + f - 2, d_ + f - 1)));
        // Unfired slots stay as filled discs. Fired ones get a hollowed inner disc, and held ones
        // also show the score text.
        if (i >= fired) continue;
        const QRect inner(QPoint(x + 2, d_ + 3), QPoint(x + f - 4, d_ + f - 3));
        p_.setPen(QPen(WindowColour(), 1));
        p_.setBrush(WindowColour());
        p_.drawEllipse(inner);
        if (i >= sighted + HeldShots(result)) continue;  // fired, but its score is not held
        // Fired slots below the sighting count read the sighting list; the rest read the shot list
        // from index 0.
        const ShotRecord& shot = i < sighted ? result.sightingList[i] : result.shotList[i - sighted];
        const QString text = QString::fromStdString(ScoreText(shot.score));
        p_.setPen(WindowTextColour());
        p_.drawText(inner.adjusted(0, 0, 1, 1), Qt::AlignCenter, text);
        Note(inner.left(), inner.top(), text);
    }
    p_.setBrush(Qt::NoBrush);
}

void StatisticPainter::DrawMiss(int code, int sightingFlag, int column) {
    // Codes below 1 mean no miss. The banner is drawn only outside the sighting phase. The sign's
    // box is 12 rows in, shifted 2.25 rows right and outlined yellow for column 1. Code 9 is a
    // square, 1–8 a triangle, and higher codes draw no sign.
    if (code < 1) return;
    if (sightingFlag == 0) {
        p_.setFont(l_.fonts->miss);
        p_.setPen(kRed);
        const QFontMetrics metrics(p_.font());
        Text(R_, int(2.5 * R_ + R_ / 10.0) - metrics.height() / 2, QStringLiteral("ПРОМАХ"));
    }
    const double side = 1.5 * R_;
    const double left = 12 * R_ + (column == 1 ? 2.25 * R_ : 0);
    const double top = R_ + R_ / 10.0 + 0.75 * R_;
    const QRectF box(left, top, side, side);
    const QColor outline = column == 1 ? QColor(255, 255, 0) : kRed;
    p_.setPen(QPen(outline, int(R_ / 3.0 + 1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p_.setBrush(kRed);
    if (code == 9) {
        p_.drawRect(box);
    } else if (code <= 8) {
        // Direction of each code: 1 left, 2 up-left, 3 down-left, 4 up, 5 down, 6 down-right,
        // 7 right, 8 up-right.
        static const int kDir[9][2] = {{0, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
        const double dx = kDir[code][0], dy = kDir[code][1];
        const double h = side / 2;
        const QPointF c = box.center();
        // Tip on the box's edge (or corner) towards the miss, base across the opposite side.
        const QPointF tip = c + QPointF(dx, dy) * h;
        // Dividing by the vector's length gives straight and diagonal codes the same base distance
        // and width, while the tip keeps the unnormalised offset to reach the corner. Example: R =
        // 20, code 7: h = 15, tip c+(15,0), base at c−(11.25,0) ±15 vertically.
        const double len = std::hypot(dx, dy);
        const QPointF back = c - QPointF(dx, dy) / len * (h * 0.75);
        const QPointF across = QPointF(-dy, dx) / len * h;
        p_.drawPolygon(QPolygonF({tip, back + across, back - across}));
    }
    p_.setBrush(Qt::NoBrush);
    p_.setPen(WindowTextColour());
}

void StatisticPainter::DrawLinkStatus(const int* levels, int bars) {
    p_.setFont(l_.fonts->value);
    // The link text turns red when linkStatus is below 1. The scale line below is red over the
    // full width W and green from low to high: with the default scale, from 15% to 90% of W.
    p_.setPen(l_.linkStatus < 1 ? kRed : WindowTextColour());
    const QString& text = l_.texts->link;
    Text((l_.width - Width(p_.font(), text)) / 2, d_ + 9 * R_, text);

    const SignalScale& s = l_.scale;
    const double W = l_.width - R_ / 5.0;
    const double scaleY = 11 * R_ + R_ / 10.0;
    const int scaleWidth = int(R_ / 5.0 + 1);
    p_.setPen(QPen(kRed, scaleWidth));
    p_.drawLine(QPointF(d_, scaleY), QPointF(d_ + W, scaleY));
    p_.setPen(QPen(QColor(0, 255, 0), scaleWidth));
    p_.drawLine(QPointF(d_ + s.low * W / s.maximum, scaleY), QPointF(d_ + s.high * W / s.maximum, scaleY));

    DrawLevelBars(levels, bars);
}

QRect StatisticPainter::DrawClock(const ShooterResult& result, bool twoShooters) {
    const QString text = ClockText(l_, result, twoShooters);
    // An empty text returns an empty rectangle, so callers have no cell to redraw.
    if (text.isEmpty()) return {};
    const QFont& value = l_.fonts->value;
    // Where DrawNormalColumn and DrawCompetition write it: right-aligned in the table, after
    // the header's width less a row in the competition display.
    const int width = Width(value, text);
    // The table x equals the right edge DrawNormalColumn gives column 0's values, less this text's
    // width, which right-aligns it the same way.
    const int x = ClockInTable(twoShooters) ? d_ + Width(l_.fonts->label, l_.texts->firstShot) + Width(value, "0000.0") - width
                                            : d_ + Width(value, l_.texts->header) - R_;
    const int y = d_ + 5 * R_;
    const QRect cell(x, y, width, QFontMetrics(value).height());
    DrawClockIn(cell, text, twoShooters);
    return cell;
}

void StatisticPainter::DrawClockIn(const QRect& cell, const QString& text, bool twoShooters) {
    const bool table = ClockInTable(twoShooters);
    // Filling the cell first clears the old clock even in transparent mode; the mode is set back
    // afterwards so later texts draw without a background.
    p_.fillRect(cell, WindowColour());
    p_.setFont(l_.fonts->value);
    p_.setPen(WindowTextColour());
    p_.setBackgroundMode(table ? Qt::OpaqueMode : Qt::TransparentMode);
    p_.setBackground(WindowColour());
    Text(cell.left(), cell.top(), text);
    p_.setBackgroundMode(Qt::TransparentMode);
}

bool StatisticPainter::ClockInTable(bool twoShooters) const { return twoShooters || l_.mode == StatisticMode::Normal; }

int StatisticPainter::LevelBars(const StatisticLayout& layout, bool twoShooters) {
    // There are two bars only when two shooters are shown and the exercise flags both; review has
    // none.
    if (layout.mode == StatisticMode::Review) return 0;
    return twoShooters && layout.exercise->FlagBothShooters ? 2 : 1;
}

// levels needs at least `bars` entries. A level maps linearly onto W and is clamped to 0..W, drawn
// red outside low..high. Example: R 20 and width 400 give W = 396; level 8000 draws 198 px in the
// text colour, while 2000 draws 49.5 px in red.
QRect StatisticPainter::DrawLevelBars(const int* levels, int bars) {
    const SignalScale& s = l_.scale;
    const double W = l_.width - R_ / 5.0;
    const int barWidth = BarWidth(R_);
    for (int i = 0; i < bars; ++i) {
        const double y = BarY(R_, i);
        const int level = levels[i];
        const double end = d_ + std::clamp(level * W / s.maximum, 0.0, W);
        const bool good = level >= s.low && level <= s.high;
        // The whole bar in the window colour first: it takes the longer bar of before away.
        p_.setPen(QPen(WindowColour(), barWidth, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPointF(d_, y), QPointF(d_ + W, y));
        p_.setPen(QPen(good ? WindowTextColour() : kRed, barWidth, Qt::SolidLine, Qt::FlatCap));
        // A level of zero or below leaves only the erased bar.
        if (end > d_) p_.drawLine(QPointF(d_, y), QPointF(end, y));
    }
    p_.setPen(WindowTextColour());
    return LevelBarsArea(l_, bars);
}

// Computed from the layout alone, so the area is known without a painter: the union of each bar's
// pen-wide rectangle, rounded outward with a pixel of slack on each side. With no bars the
// rectangle is empty.
QRect StatisticPainter::LevelBarsArea(const StatisticLayout& layout, int bars) {
    const int R = layout.rowHeight, d = R / 10;
    const double W = layout.width - R / 5.0;
    const int barWidth = BarWidth(R);
    QRect area;
    for (int i = 0; i < bars; ++i) {
        const double y = BarY(R, i);
        area |= QRectF(QPointF(d, y - barWidth / 2.0), QPointF(d + W, y + barWidth / 2.0))
                    .toAlignedRect()
                    .adjusted(-1, -1, 1, 1);
    }
    return area;
}

}  // namespace qorw
