// The grid on paper: the columns keep their shares of the width, the header row and the row
// numbers stand on every page, and every page ends with "Page %d of %d".
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/GridFitting.h"
#include "ui/GridWidget.h"
#include "ui/PdfOutput.h"

namespace qorw {

namespace {

// Device-pixel layout shared by every page; x holds the column count plus two edges.
struct PageGeometry {
    QRectF area;          // printable area in device pixels
    std::vector<double> x;  // left edge of the row-number column, of every column, and the right edge
    double rowHeight = 0;
    int rowsPerPage = 1;
};

PageGeometry Layout(const QRectF& area, const QFontMetricsF& metrics, double rowNumbers,
                    const std::vector<double>& fractions, int columns) {
    PageGeometry g;
    g.area = area;
    // A missing or non-positive share falls back to 0.03 for the row numbers and 0.05 per column,
    // including columns beyond the fractions list.
    std::vector<double> shares{rowNumbers > 0 ? rowNumbers : 0.03};
    for (int c = 0; c < columns; ++c)
        shares.push_back(c < int(fractions.size()) && fractions[size_t(c)] > 0 ? fractions[size_t(c)] : 0.05);
    // The shares are of the screen's width and leave a sliver free there; on paper they fill the line.
    const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
    double left = area.left();
    g.x.push_back(left);
    // Shares are rescaled by their total: shares 0.1, 0.4 and 0.4 on a 900-pixel area give edges
    // at 0, 100, 500 and 900.
    for (double s : shares) g.x.push_back(left += area.width() * s / total);
    g.rowHeight = std::ceil(metrics.height() * 1.4);
    // The header row on top, one free row and the footer below.
    g.rowsPerPage = std::max(1, int((area.height() - 3 * g.rowHeight) / g.rowHeight));
    return g;
}

void DrawRow(QPainter& p, const PageGeometry& g, double top, const QStringList& cells, const QString& number) {
    const double pad = g.rowHeight * 0.15;
    const QFont font = p.font();
    const QFontMetricsF metrics(font, p.device());
    // Cell 0 is the right-aligned row-number column; cell c draws cells[c-1], and missing cells
    // draw as empty boxes.
    for (size_t c = 0; c + 1 < g.x.size(); ++c) {
        const QRectF cell(g.x[c], top, g.x[c + 1] - g.x[c], g.rowHeight);
        p.drawRect(cell);
        const QString text = c == 0 ? number : (int(c) - 1 < cells.size() ? cells[int(c) - 1] : QString());
        const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
        const Qt::Alignment align = (c == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const double wide = metrics.horizontalAdvance(text);
        if (wide <= inner.width()) {
            p.drawText(inner, align, text);
            continue;
        }
        // A text that is too wide shrinks toward 60 percent of the font, then is elided if it
        // still overflows. The painter font is restored for the next cell.
        const QFont smaller = FittingFont(font, wide, inner.width());
        p.setFont(smaller);
        p.drawText(inner, align, QFontMetricsF(smaller, p.device()).elidedText(text, Qt::ElideRight, inner.width()));
        p.setFont(font);
    }
}

}  // namespace

// Copies every cell, with each row sized to the header count, so printing works from this snapshot
// rather than the model.
GridPrintout CGridWidget::Printout() const {
    GridPrintout t;
    t.headers = model_.Headers();
    t.rows.reserve(size_t(model_.rowCount()));
    for (int r = 0; r < model_.rowCount(); ++r) {
        CGridModel::Row row(size_t(model_.columnCount()));
        for (int c = 0; c < model_.columnCount(); ++c) row[size_t(c)] = model_.Cell(r, c);
        t.rows.push_back(std::move(row));
    }
    t.rowNumberFraction = rowNumberFraction_;
    t.fractions = fractions_;
    t.font = font();
    return t;
}

bool CGridWidget::Print(QPrinter& printer) const { return PrintGrid(Printout(), printer); }

bool PrintGrid(const GridPrintout& table, QPrinter& printer) {
    // A range chosen in the print dialog; 0 means every page.
    const int fromPage = printer.fromPage(), toPage = printer.toPage();
    // PrintGrid reports success exactly when PrintDocument's result is empty.
    return PrintDocument(printer, [&](QPainter& p, QPagedPaintDevice& device) {
               QFont font = table.font;
               // Printing uses a fixed 8-point size of the grid's face, whatever size the screen
               // uses.
               font.setPointSizeF(8);
               QFont bold = font;
               bold.setBold(true);
               p.setFont(font);
               const QRectF area(0, 0, device.width(), device.height());
               const int columns = int(table.headers.size());
               const PageGeometry g =
                   Layout(area, QFontMetricsF(font, &device), table.rowNumberFraction, table.fractions, columns);
               QPen pen(Qt::black);
               // Line width grows with resolution and is at least one device pixel: 600 dpi gives
               // 3.
               pen.setWidthF(std::max(1.0, device.logicalDpiX() / 200.0));
               p.setPen(pen);

               const int rows = int(table.rows.size());
               // Ceiling division; an empty table still prints one page holding just the header.
               const int pages = std::max(1, (rows + g.rowsPerPage - 1) / g.rowsPerPage);
               // A range beyond the last page is clamped: pages 5 to 9 of a 3-page table print
               // page 3 only.
               const int first = fromPage > 0 ? std::min(fromPage, pages) : 1;
               const int last = toPage > 0 ? std::clamp(toPage, first, pages) : pages;
               for (int page = first; page <= last; ++page) {
                   // Every page after the first needs a new sheet, and a failure there ends with
                   // false.
                   if (page > first && !device.newPage()) return false;
                   double top = area.top();
                   p.setFont(bold);
                   // The header row repeats in bold on each page, with a blank row-number cell.
                   DrawRow(p, g, top, table.headers, QStringLiteral(" "));
                   p.setFont(font);
                   // Page p covers rows from (p-1)*rowsPerPage up to the table end. The printed
                   // numbers are 1-based over the whole table, so they continue across pages.
                   const int end = std::min(rows, page * g.rowsPerPage);
                   for (int r = (page - 1) * g.rowsPerPage; r < end; ++r) {
                       top += g.rowHeight;
                       QStringList cells;
                       cells.reserve(columns);
                       for (const std::string& cell : table.rows[size_t(r)]) cells.append(QString::fromStdString(cell));
                       DrawRow(p, g, top, cells, QString::number(r + 1));
                   }
                   const QRectF footer(area.left(), area.bottom() - g.rowHeight, area.width(), g.rowHeight);
                   p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter, QString::asprintf("Page %d of %d", page, pages));
               }
               return true;
           })
        .empty();
}

}  // namespace qorw
