#pragma once
// The table control of the console: one fixed header row, a fixed left column of row numbers,
// cells edited in place (double click, F2 or typing), whole rows selected, column widths kept as
// fractions of the client width, sorting by a click on a column header, and printing itself
// across pages. Screen readers and automation reach its rows and cells through Qt's table
// accessibility.
#include <QFont>
#include <QTableView>
#include <vector>

#include "ui/GridModel.h"

class QPrinter;

namespace qorw {

// What the grid prints, copied out of it, so that printing may run on any thread while the
// grid stays in use.
struct GridPrintout {
    QStringList headers;
    std::vector<CGridModel::Row> rows;  // in the order shown
    double rowNumberFraction = 0;
    std::vector<double> fractions;
    QFont font;
};

// Draws the table on the printer's pages: the columns at their shares of the page width, the
// header row and the row numbers on every page, and the footer "Page %d of %d". False when the
// printer could not be started.
bool PrintGrid(const GridPrintout& table, QPrinter& printer);

class CGridWidget : public QTableView {
    Q_OBJECT
public:
    explicit CGridWidget(QWidget* parent = nullptr);

    CGridModel& Model() { return model_; }
    const CGridModel& Model() const { return model_; }

    // Widths as fractions of the client width: the row-number column, then one per column.
    void SetColumnFractions(double rowNumbers, std::vector<double> columns);
    double RowNumberFraction() const { return rowNumberFraction_; }
    const std::vector<double>& ColumnFractions() const { return fractions_; }

    // New rows in their own order: the previous sort no longer holds.
    void SetRows(std::vector<CGridModel::Row> rows);
    // The row of the current cell, or -1.
    int CurrentRow() const;
    void SelectRow(int row);
    // Sorts as a click on the column's header does: the first click ascending, the next one on
    // the same column descending.
    void SortByHeader(int column);

    GridPrintout Printout() const;
    // PrintGrid of what the grid shows now.
    bool Print(QPrinter& printer) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyWidths();
    void FitRowsToFont();

    CGridModel model_;
    double rowNumberFraction_ = 0;
    std::vector<double> fractions_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace qorw
