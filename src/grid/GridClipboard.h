#pragma once

class QKeyEvent;

namespace grid {

class TableView;

// The grid's side of the desktop clipboard. Texts go out as a spreadsheet writes them and come in
// as a spreadsheet reads them (TabSeparated.h), so values move between the grid and a spreadsheet
// cell by cell.

// Ctrl+C / Ctrl+Insert copy the current cell, Ctrl+Shift+C the shown rows, Ctrl+V / Shift+Insert
// paste (and the platform's own copy and paste keys): true, and the key accepted, when it was one
// of them.
bool clipboardKeyPressed(TableView& view, QKeyEvent& event);

// The current cell's text as shown, as a block of one cell: with its line end, and quoted where
// it holds a tab, a line end or a quote, so that it pastes back as one value.
void copyCurrentCell(const TableView& view);

// Every shown row, sorted and filtered as shown, in the columns' shown order, with the column
// captions as the first line.
void copyShownRows(const TableView& view);

// Whether the desktop's clipboard offers text.
bool clipboardHasText();
// Whether a paste has a cell to set: no cell is open, and the current row has an editable cell
// from the current column rightwards.
bool canPasteIntoGrid(const TableView& view);

// Pastes the clipboard's rows of cells into the grid from the current cell on, right along the
// shown columns and down the shown rows, as pasteBlock (PastedBlock.h) sets them: through each
// field's text rules, as if typed and confirmed; moving on to the next row stores the row, as
// moving there does. A copied grid's caption line is skipped, only what lands is read, and no
// row is added or removed. A refused value stops the paste: its cell is left open with the
// refused text and the refusal shown, as typing it would have; the rows before it keep what was
// pasted. Never throws.
void pasteIntoGrid(TableView& view) noexcept;

} // namespace grid
