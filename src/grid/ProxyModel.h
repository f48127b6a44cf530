#pragma once

#include <QSortFilterProxyModel>

#include <functional>
#include <vector>

namespace grid {

// The rows in the order and selection the user chose: sorted by a column's values (empty values
// first, then the grid's order of values, CellValue.h; equal values in stored order) and passed
// through a row filter. Neither ever touches the table.
class ProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Tells whether a row (in the table's stored order) is shown. It must not throw.
    using RowFilter = std::function<bool(int sourceRow)>;

    explicit ProxyModel(QObject* parent = nullptr);

    // An empty filter shows every row.
    void setRowFilter(RowFilter filter);
    bool hasRowFilter() const { return static_cast<bool>(filter_); }
    // Rows (in the table's stored order) that stay shown whatever the filter says: the row being
    // edited, so that it does not vanish while the user types into it. The filter applies to a
    // row again once it is no longer pinned.
    void pinRows(std::vector<int> sourceRows);
    const std::vector<int>& pinnedRows() const { return pinned_; }

    // A column's sort order is told as its header's description: the arrow is only painted.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RowFilter filter_;
    std::vector<int> pinned_; // sorted
};

} // namespace grid
