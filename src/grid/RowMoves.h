#pragma once

#include <cstdint>
#include <optional>

namespace grid {

class TableView;

// The rows as the navigator and the row indicator meet them: as shown (sorted and filtered), and
// moved through as the user's own moves of the view. An open cell is handed over first, and a
// refusal keeps everything where it is; failures go to the error box.

// The current row as shown, or -1; how many rows show; how many fit the view fully (a page for
// the page keys and buttons).
int shownRow(const TableView& view);
int shownRowCount(const TableView& view);
int pageRowCount(const TableView& view);
// The record number of the view's current row, if it has one.
std::optional<std::int32_t> currentRecId(const TableView& view);

void moveToShownRow(TableView& view, int row) noexcept;
void goToRecId(TableView& view, std::int32_t recId) noexcept;
void postEdit(TableView& view) noexcept;
void cancelEdit(TableView& view) noexcept;

} // namespace grid
