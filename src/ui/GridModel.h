#pragma once
// The table behind the grid widget: texts only, one header row, rows numbered from 1 in the
// order they stand. Cells are kept as the UTF-8 text they come in and turned into Qt's strings
// only when shown, and there is no widget per cell, so a view pays only for the rows it shows.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace qorw {

class CGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::vector<std::string>;  // UTF-8
    // Order of two cells of a column (0-based, the row numbers not counted): <0, 0, >0.
    using Compare = std::function<int(int column, const std::string& a, const std::string& b)>;

    explicit CGridModel(QObject* parent = nullptr);

    void SetHeaders(const QStringList& headers);
    const QStringList& Headers() const { return headers_; }
    // Replaces every row at once; a row shorter than the headers reads as blanks.
    void SetRows(std::vector<Row> rows);
    void Clear() { SetRows({}); }
    // The text of a cell; empty outside the table.
    const std::string& Cell(int row, int column) const;
    void SetEditable(bool editable) { editable_ = editable; }
    // Without one, columns sort by text (UTF-8 byte order, which is the order of the characters).
    void SetCompare(Compare compare) { compare_ = std::move(compare); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stable: rows that compare equal keep their order, so a second sort refines the first.
    void sort(int column, Qt::SortOrder order) override;

private:
    QStringList headers_;
    std::vector<Row> rows_;
    Compare compare_;
    bool editable_ = true;
};

}  // namespace qorw
