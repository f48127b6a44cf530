/*
 * Reads and moves the view's current row in its shown (sorted and filtered) order, for the
 * navigator and the row indicator. Moves, posts and cancels run inside a TableView::UserInput, so
 * they count as the user's own, and each step runs through application::guarded.
 */
#include "RowMoves.h"

#include "OpenCell.h"
#include "ProxyModel.h"
#include "TableModel.h"
#include "TableView.h"

#include "application/Guard.h"
#include "table/MemTable.h"

#include <QHeaderView>

#include <algorithm>

namespace grid {

int shownRow(const TableView& view) {
    const QModelIndex current = view.currentIndex();
    return current.isValid() ? current.row() : -1;
}

int shownRowCount(const TableView& view) {
    return view.proxyModel()->rowCount();
}

int pageRowCount(const TableView& view) {
    const int rowHeight = std::max(1, view.verticalHeader()->defaultSectionSize());
    // A viewport 200 pixels high with rows of 20 gives 10; both maxima keep the count at least 1
    // and the divisor above zero.
    return std::max(1, view.viewport()->height() / rowHeight);
}

std::optional<std::int32_t> currentRecId(const TableView& view) {
    const table::MemTable* t = view.table();
    const QModelIndex source = view.proxyModel()->mapToSource(view.currentIndex());
    // The current cell is mapped back to the table's stored order; a row at or past the table's
    // row count has no record number.
    if (!t || !source.isValid() || source.row() >= t->rowCount())
        return std::nullopt;
    return t->recIdAt(source.row());
}

void moveToShownRow(TableView& view, int row) noexcept {
    application::guarded([&] {
        const ProxyModel& shown = *view.proxyModel();
        // A row outside the shown ones is ignored.
        if (row < 0 || row >= shown.rowCount())
            return;
        const TableView::UserInput input(view);
        view.setCurrentIndex(shown.index(row, view.preferredColumn()));
    });
}

void goToRecId(TableView& view, std::int32_t recId) noexcept {
    application::guarded([&] {
        const table::MemTable* t = view.table();
        if (!t)
            return;
        const std::optional<int> row = t->rowOfRecId(recId);
        if (!row)
            return;
        const QModelIndex shown =
            view.proxyModel()->mapFromSource(view.tableModel()->index(*row, 0));
        // A record the filter hides has no shown row, and the view stays where it is.
        if (shown.isValid())
            moveToShownRow(view, shown.row());
    });
}

void postEdit(TableView& view) noexcept {
    const TableView::UserInput input(view);
    table::MemTable* t = view.table();
    if (!t || !t->editing())
        return;
    // When the post fails, the keyboard goes back to the open cell so its text can be corrected.
    if (!application::guarded([&] { t->post(); }))
        application::guarded([&] { view.openCell().refocus(); });
}

void cancelEdit(TableView& view) noexcept {
    const TableView::UserInput input(view);
    table::MemTable* t = view.table();
    if (t)
        application::guarded([&] { t->cancel(); });
}

} // namespace grid
