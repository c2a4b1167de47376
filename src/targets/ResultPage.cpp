/*
 * Lays out and draws one shooter's printed result page. LayOutResultPage derives every size from
 * u, which is 1/200 of the shorter page side, and measures the widest label on the painter's own
 * device to place the value column. DrawResultPage calls it first, then draws the label and value
 * rows, the comment, the shot circles, the footer and the target face with its holes. All of this
 * happens between one save and restore, so the caller's painter comes back unchanged. Only the
 * first `held` shots get a score and a hole.
 */
#include "targets/ResultPage.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "targets/Scoring.h"
#include "targets/TargetFace.h"
#include "targets/TargetType.h"
#include "ui/FontMapping.h"

namespace qorw {

const char* const kResultPageFooter = "Qorw: пульт инструктора оптико-электронного стрелкового тренажера";

namespace {

// The longest label of the rows; its width on the device fixes valueX, so no label runs into the
// value column.
const QString kWidestLabel = QStringLiteral("Дата и время стрельбы:");

QFont PageFont(int height, int weight) { return CellHeightFont(QStringLiteral("Arial"), height, weight); }

// Text whose top-left corner is at (x, y), as the printer's text output places it.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    // The 2^20-pixel box is large enough that the text is never wrapped or moved; only its
    // top-left corner matters.
    p.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
               text);
}

QString Format(const char* format, double value) { return QString::asprintf(format, value); }

struct Row {
    double lines;  // y = d + lines * L
    const char* label;
    QString value;  // empty: a heading without a value
};

}  // namespace

ResultPageLayout LayOutResultPage(QPainter& painter, QSize page, const ExerciseDescription& exercise) {
    ResultPageLayout l;
    const int W = page.width(), H = page.height();
    // Example: an A4 page at 600 dpi is about 4960 x 7016 pixels, giving u = 24.8, margin 248,
    // textHeight 99 and line int(118.8) = 118.
    l.u = (H < W ? H : W) / 200.0;
    l.margin = int(10 * l.u);
    l.textHeight = int(4 * l.u);
    l.footerHeight = int(2.5 * l.u);
    // The text height of a font is its cell height, which is the height the font was asked for.
    l.line = int(1.2 * l.textHeight);
    const QFontMetrics labelMetrics(PageFont(l.textHeight, 400), painter.device());
    l.valueX = labelMetrics.horizontalAdvance(kWidestLabel) + l.margin + int(5 * l.u);
    const int N = exercise.NumShoots;
    // The row's width is 200u less both margins, shared among N circles and capped at 2L. With N =
    // 10 and u = 24.8, that is (4960 - 496) / 10 = 446, capped to 236.
    if (N > 0) l.shotCircle = std::max(0, std::min(2 * l.line, int((200 * l.u - 2 * int(10 * l.u)) / N)));
    // The face begins two lines below the grade row at 20.5 L, so it never overlaps the text.
    l.faceTop = int(l.margin + 22.5 * l.line);
    // The face is 200 target units across and fills 90% of the height left below faceTop.
    l.faceScale = 0.9 * (H - l.faceTop) / 200;
    // When that scale would be wider than the page, 0.9 u gives a face 180u wide, which always
    // fits the shorter side.
    if (200 * l.faceScale > W) l.faceScale = 0.9 * l.u;
    return l;
}

ResultPageLayout DrawResultPage(QPainter& p, QSize page, const ExerciseDescription& exercise,
                                const ShooterResult& result, int shotsHeld) {
    const ResultPageLayout l = LayOutResultPage(p, page, exercise);
    // held limits which shots get a score in their circle and a hole on the face; the other
    // planned circles stay empty.
    const int held = HeldShots(result, shotsHeld);
    const int d = l.margin, L = l.line;
    const double u = l.u;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);

    const int position = result.targetIndex + 1;
    // An index outside 1..kTargetPositions gives type 0 instead of reading past TargetTypes.
    const int type = position >= 1 && position <= kTargetPositions ? exercise.TargetTypes[position - 1] : 0;
    // A grade of 0 leaves the grade heading without a value.
    const QString grade = result.grade != 0 ? QString::asprintf("%i", result.grade) : QString();
    const Row rows[] = {
        {0, "Стрелок:", QString::fromStdString(result.shooterName)},
        {1, "Группа:", QString::fromStdString(result.groupName)},
        {2, "Дата и время стрельбы:", QString::fromStdString(result.startText)},
        {3.5, "           Упражнение:", {}},
        {4.5, nullptr, QString::fromStdString(TargetTypeName(type))},
        {5.5, "Количество выстрелов:", QString::number(exercise.NumShoots)},
        {6.5, "Время стрельбы:",
         exercise.Time != 0 ? QString::asprintf("%i сек", exercise.Time) : QStringLiteral("не ограничено")},
        {8, "           Произведено:", {}},
        {9, "Выстрелов:", QString::number(result.shots)},
        {10, "Первый выстрел:", Format("%.2lf сек", result.firstShotTime)},
        {11, "Время стрельбы:", Format("%.1lf сек", result.elapsed)},
        {12, "Сумма:", Format("%.0lf", result.totalScore)},
        {13.5, "           Выстрелы:", {}},
        {17.5, "           Комментарий:", {}},
        {20.5, "           Оценка:", grade},
    };
    const QFont labelFont = PageFont(l.textHeight, 400);
    const QFont valueFont = PageFont(l.textHeight, 700);
    for (const Row& row : rows) {
        // Example: the row at 3.5 lines with d = 248 and L = 118 is drawn at y = 661.
        const int y = int(d + row.lines * L);
        p.setFont(labelFont);
        TextAt(p, d, y, row.label ? QString::fromUtf8(row.label)
                                  : QString::asprintf("%s  (%i):", "Мишень", position));
        p.setFont(valueFont);
        if (!row.value.isEmpty()) TextAt(p, l.valueX, y, row.value);
    }
    // The comment has the whole width of the page.
    TextAt(p, d, int(d + 18.5 * L), QString::fromStdString(result.comment));

    // The shot row: one circle per planned shot, the score of every shot fired inside.
    const int b = l.shotCircle;
    if (b > 0) {
        // The pen width grows with u, so the outline stays visible at high printer resolutions.
        p.setPen(QPen(Qt::black, int(0.7 * u + 1), Qt::SolidLine));
        p.setBrush(Qt::white);
        p.setFont(PageFont(int(0.6 * b), 400));
        const double y0 = d + 14.5 * L;
        for (int i = 0; i < exercise.NumShoots; ++i) {
            // Each circle starts u inside its b-wide slot and ends u before the next slot, leaving
            // a 2u gap between neighbours.
            const double x = i * b + int(10 * u) + u;
            const QRect circle(QPoint(int(x), int(y0 + u)), QPoint(int(x + b - 2 * u), int(y0 + u + b - 2 * u)));
            p.drawEllipse(circle);
            if (i < held) {
                const QString text = QString::fromStdString(ScoreText(result.shotList[i].score));
                p.drawText(circle, Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine, text);
            }
        }
    }

    p.setPen(Qt::black);
    p.setFont(PageFont(l.footerHeight, 400));
    // Drawn two lines above the bottom edge of the printable area.
    TextAt(p, d, page.height() - 2 * L, QString::fromUtf8(kResultPageFooter));

    // The target below the text, centred across the page, with the holes of the shots.
    TargetFace face;
    // The horizontal offset centres the 200-unit face: half the page width less 100 units at
    // faceScale.
    face.SetScaleAndOffset(l.faceScale, page.width() / 2 - int(100 * l.faceScale), l.faceTop);
    face.DrawPrinted(p, type, u);
    const double r = face.shotRadius(), zoom = face.zoom();
    p.setPen(QPen(Qt::black, int(u + 1), Qt::SolidLine));
    p.setBrush(Qt::white);
    for (int i = 0; i < held; ++i) {
        const ShotRecord& shot = result.shotList[i];
        // Only holes that reach the drawn square; shots without a position are far outside it.
        if ((std::abs(shot.x) - r) * zoom < 100 && (std::abs(shot.y) - r) * zoom < 100)
            p.drawEllipse(face.CircleBox(shot.x, shot.y, r));
    }
    // Undoes the pen, brush, font and render hints set above, so the caller can draw the next page
    // with its own state.
    p.restore();
    return l;
}

}  // namespace qorw
