/*
 * Orders and filters the table's rows for the view: lessThan compares the model's sort values, and
 * filterAcceptsRow lets pinned rows through before the row filter is asked.
 */
#include "ProxyModel.h"

#include "CellValue.h"
#include "TableModel.h"

#include <algorithm>
#include <utility>

namespace grid {

ProxyModel::ProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent) {
    setSortRole(TableModel::SortValueRole);
    // Rows are sorted and filtered again as the table's data changes, so an edited value moves to
    // its place in the order.
    setDynamicSortFilter(true);
}

void ProxyModel::setRowFilter(RowFilter filter) {
    filter_ = std::move(filter);
    invalidateFilter();
}

void ProxyModel::pinRows(std::vector<int> sourceRows) {
    std::sort(sourceRows.begin(), sourceRows.end());
    // The same rows given in another order change nothing, and nothing is filtered again.
    if (sourceRows == pinned_)
        return;
    pinned_ = std::move(sourceRows);
    // Without a filter every row shows already, so pins change nothing shown.
    if (filter_)
        invalidateRowsFilter();
}

bool ProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return !filter_ || std::binary_search(pinned_.begin(), pinned_.end(), sourceRow) ||
           filter_(sourceRow);
}

bool ProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    // An empty value sorts before a filled one; two empty values are equal, which keeps their
    // stored order.
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    return compareValues(a, b) < 0;
}

QVariant ProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::AccessibleDescriptionRole) {
        if (section != sortColumn() || section < 0)
            return QString();
        return sortOrder() == Qt::AscendingOrder ? QStringLiteral("Sorted ascending")
                                                 : QStringLiteral("Sorted descending");
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

} // namespace grid
