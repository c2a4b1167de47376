/*
 * Draws the analysis page from top to bottom, with each section starting at the y the previous one
 * left. The order is the title, the series' figures in two columns, a table with a row per shot,
 * and then a grid of trace pictures. Every size is a multiple of u, a two-hundredth of the page's
 * shorter side, so the layout scales with the device's resolution.
 */
#include "targets/AnalysisPage.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "analysis/MetricTexts.h"
#include "targets/Scoring.h"
#include "targets/TargetFace.h"
#include "targets/TracePainter.h"
#include "ui/FontMapping.h"

namespace qorw {

const char* const kAnalysisPageTitle = "Анализ выстрелов";

namespace {

QFont PageFont(int height, int weight) { return CellHeightFont(QStringLiteral("Arial"), height, weight); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

constexpr int kPicturesPerRow = 6;

}  // namespace

int DrawAnalysisPage(QPainter& p, QSize page, const ExerciseDescription& exercise, const ShooterResult& result,
                     int shotsHeld) {
    const double u = std::min(page.width(), page.height()) / 200.0;
    const int margin = int(10 * u);
    const int textHeight = int(3.2 * u);
    const int line = int(1.25 * textHeight);
    const int width = page.width() - 2 * margin;
    // An out-of-range target index is clamped to a valid position, never used to index past the
    // array.
    const TargetType type = exercise.TargetTypes[std::clamp(result.targetIndex, 0, kTargetPositions - 1)];
    const FaceRings face = FaceRingsOf(type);
    const int shots = HeldShots(result, shotsHeld);

    int y = margin;
    p.setPen(Qt::black);
    p.setFont(PageFont(int(1.4 * textHeight), 700));
    p.drawText(QRect(margin, y, width, 2 * line), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(kAnalysisPageTitle) + QStringLiteral(": ") + Text(result.shooterName) +
                   QStringLiteral("   ") + Text(result.startText));
    y += 2 * line;

    // The series' figures in two columns.
    const FigureLines series = SeriesFigureLines(MeasureSeries(result.shotList, shots, result.shotTraces, face));
    p.setFont(PageFont(textHeight, 400));
    // Rows round up and column k / rows fills the left side first: 7 figures give 4 rows, with
    // figures 0 to 3 on the left and 4 to 6 on the right.
    const int rows = int(series.size() + 1) / 2;
    for (size_t k = 0; k < series.size(); ++k) {
        const int column = int(k) / rows, row = int(k) % rows;
        p.drawText(QRect(margin + column * width / 2, y + row * line, width / 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                   Text(series[k].first + ": " + series[k].second));
    }
    y += rows * line + line / 2;

    // The table: one row per shot.
    const char* const heads[] = {"N", "Очки", "Длина 1 с", "Длина 0,2 с", "В 10", "В зоне", "Удерж.", "Прицел.", "Сдвиг", "Сопр. 0,2 с"};
    const int columns = int(std::size(heads));
    // Integer division, so the table can fall short of the full width by up to columns - 1 pixels.
    const int cell = width / columns;
    auto rowText = [&](int top, const std::vector<QString>& cells, bool bold) {
        p.setFont(PageFont(int(0.9 * textHeight), bold ? 700 : 400));
        for (int c = 0; c < columns; ++c) {
            const QRect box(margin + c * cell, top, cell, line);
            p.drawRect(box);
            // This reads one cell per column, so every row it is given needs at least `columns`
            // cells.
            p.drawText(box, Qt::AlignCenter, cells[size_t(c)]);
        }
    };
    std::vector<QString> head;
    for (const char* h : heads) head.push_back(QString::fromUtf8(h));
    rowText(y, head, true);
    y += line;
    // The table stops where the pictures' first row must begin.
    const int pictureSide = width / kPicturesPerRow;
    // One row of pictures is held back below the table, so at least one picture row can follow it.
    const int tableEnd = page.height() - margin - pictureSide;
    // Rows that would cross tableEnd are left out, so a long series loses its later rows.
    for (int i = 0; i < shots && y + line <= tableEnd; ++i, y += line) {
        const ShotMetrics m = MeasureShot(TraceOfShot(result.shotTraces, i), result.shotList[i], face);
        const FigureLines f = ShotFigureLines(m);
        std::vector<QString> cells = {QString::number(i + 1), Text(ScoreText(result.shotList[i].score))};
        for (const auto& [label, value] : f) cells.push_back(Text(value));
        rowText(y, cells, false);
    }
    y += line / 2;

    // The pictures, as many rows as the page holds.
    int shown = 0;
    // One face object is reused, with its scale and offset reset for each picture.
    TargetFace small;
    for (int i = 0; i < shots; ++i) {
        const int col = shown % kPicturesPerRow;
        const int top = y + (shown / kPicturesPerRow) * pictureSide;
        // Once a picture would cross the bottom margin, no later shot gets one. `shown` then
        // counts only the pictures drawn.
        if (top + pictureSide > page.height() - margin) break;
        const int left = margin + col * pictureSide;
        // Each picture is one u smaller than its slot, which leaves a gap between neighbours.
        const int side = pictureSide - int(u);
        p.save();
        p.setClipRect(QRect(left, top, side, side));
        // The middle half of the sheet, where a hold's trace lies, at twice the scale.
        small.SetScaleAndOffset(side / 100.0, left - side / 2.0, top - side / 2.0);
        small.DrawPrinted(p, type, u);
        DrawShotTrace(p, small, TraceOfShot(result.shotTraces, i), INT32_MAX, std::max(1.0, u / 3));
        p.restore();
        // The frame and the number are drawn after restore, with the clip gone, so the whole frame
        // line shows.
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(left, top, side, side));
        p.setFont(PageFont(textHeight, 700));
        p.drawText(QRect(left + int(u), top, side, line), Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
        ++shown;
    }
    return shown;
}

}  // namespace qorw
