/*
 * Holds rows of UTF-8 strings as a flat Qt table model whose column count comes from the headers,
 * not from the rows. Cells are read through Cell, which returns a shared empty string outside the
 * data, so short rows and stray indices read as blank. An edit grows a short row to reach the
 * edited column. Sorting reorders rows in place and moves persistent indices so that selections
 * follow their rows.
 */
#include "ui/GridModel.h"

#include <algorithm>
#include <numeric>

namespace qorw {

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CGridModel::SetHeaders(const QStringList& headers) {
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

void CGridModel::SetRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Returning a reference needs a static fallback. The column is checked only against the row's own
// length, so columns past the headers read as blank too.
const std::string& CGridModel::Cell(int row, int column) const {
    static const std::string none;
    if (row < 0 || row >= int(rows_.size()) || column < 0) return none;
    const Row& cells = rows_[size_t(row)];
    return size_t(column) < cells.size() ? cells[size_t(column)] : none;
}

int CGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int CGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant CGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(Cell(index.row(), index.column()));
    return {};
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Editing cannot add rows: an index past the last row is refused.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= int(rows_.size())) return false;
    Row& cells = rows_[size_t(index.row())];
    if (cells.size() <= size_t(index.column())) cells.resize(size_t(index.column()) + 1);
    cells[size_t(index.column())] = value.toString().toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Vertical headers are numbered by position, so after a sort the numbers stay 1..n while the
    // rows move.
    if (orientation == Qt::Vertical) return section + 1;  // the row-number column
    return section >= 0 && section < headers_.size() ? headers_[section] : QVariant();
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

void CGridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= headers_.size()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> from(rows_.size());
    std::iota(from.begin(), from.end(), 0);
    const auto less = [&](int a, int b) {
        const std::string &x = Cell(a, column), &y = Cell(b, column);
        // A custom comparator wins over byte order. Descending flips the sign test rather than
        // reversing the result, so equal rows keep their original order either way.
        const int c = compare_ ? compare_(column, x, y) : x.compare(y);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    std::stable_sort(from.begin(), from.end(), less);

    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> to(rows_.size());
    for (size_t i = 0; i < from.size(); ++i) {
        sorted.push_back(std::move(rows_[size_t(from[i])]));
        // The vector to maps each old row to its new position: from {2,0,1} gives to {1,2,0}.
        to[size_t(from[i])] = int(i);
    }
    rows_ = std::move(sorted);
    // The selection and the current cell follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) after.append(index(to[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace qorw
