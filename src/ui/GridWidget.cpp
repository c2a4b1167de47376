#include "ui/GridWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>

#include "ui/GridFitting.h"

namespace qorw {

namespace {
// Draws a cell as the style does, in a smaller font when its text would not fit.
class FittingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int room = opt.rect.width() - 2 * margin;
        const int wide = opt.fontMetrics.horizontalAdvance(opt.text);
        if (wide > room) {
            opt.font = FittingFont(opt.font, wide, room);
            opt.fontMetrics = QFontMetrics(opt.font);
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
};
}  // namespace

CGridWidget::CGridWidget(QWidget* parent) : QTableView(parent), model_(this) {
    setModel(&model_);
    setItemDelegate(new FittingDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control; the arrows move between cells.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Every row is one line high and the row numbers take a fixed width: nothing is measured
    // row by row, so thousands of rows cost no more than the few on screen.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    FitRowsToFont();
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->setSectionsClickable(false);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(false);
    columns->setMinimumSectionSize(4);
    connect(columns, &QHeaderView::sectionClicked, this, &CGridWidget::SortByHeader);
    // The vertical scroll bar comes and goes with the rows and changes the client width.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ApplyWidths(); });
}

void CGridWidget::SetColumnFractions(double rowNumbers, std::vector<double> columns) {
    rowNumberFraction_ = rowNumbers;
    fractions_ = std::move(columns);
    ApplyWidths();
}

void CGridWidget::ApplyWidths() {
    // The row numbers and the cells share the width inside the frame less the scroll bar.
    const int client = verticalHeader()->width() + viewport()->width();
    if (client <= 0) return;
    if (rowNumberFraction_ > 0) verticalHeader()->setFixedWidth(std::max(1, int(std::lround(rowNumberFraction_ * client))));
    const int n = std::min(int(fractions_.size()), model_.columnCount());
    for (int c = 0; c < n; ++c) setColumnWidth(c, std::max(1, int(std::lround(fractions_[size_t(c)] * client))));
}

void CGridWidget::FitRowsToFont() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4); }

void CGridWidget::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitRowsToFont();
}

void CGridWidget::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    ApplyWidths();
}

void CGridWidget::SetRows(std::vector<CGridModel::Row> rows) {
    model_.SetRows(std::move(rows));
    sortColumn_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    ApplyWidths();
}

int CGridWidget::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CGridWidget::SelectRow(int row) {
    if (row < 0 || row >= model_.rowCount()) return;
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_.index(row, column));
    selectRow(row);
}

void CGridWidget::SortByHeader(int column) {
    if (column < 0 || column >= model_.columnCount()) return;
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    model_.sort(column, sortOrder_);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, sortOrder_);
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

}  // namespace qorw
