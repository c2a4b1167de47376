#pragma once
// The table behind the grid widget: texts only, one header row, rows numbered from 1 in the
// order they stand. No widget per cell, so a view paints only the rows it shows.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace qorw {

class CGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Order of two cells of a column (0-based, the row numbers not counted): <0, 0, >0.
    using Compare = std::function<int(int column, const QString& a, const QString& b)>;

    explicit CGridModel(QObject* parent = nullptr);

    void SetHeaders(const QStringList& headers);
    const QStringList& Headers() const { return headers_; }
    // Replaces every row at once; a row shorter than the headers reads as blanks.
    void SetRows(std::vector<QStringList> rows);
    void Clear() { SetRows({}); }
    QString Cell(int row, int column) const;
    void SetEditable(bool editable) { editable_ = editable; }
    // Without one, columns sort by text.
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
    std::vector<QStringList> rows_;
    Compare compare_;
    bool editable_ = true;
};

}  // namespace qorw
