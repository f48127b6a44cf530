#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QKeyEvent;

namespace grid {

class TableView;

// The grid's side of the desktop clipboard. Texts go out as a spreadsheet writes them and come in
// as a spreadsheet reads them (TabSeparated.h), so values move between the grid and a spreadsheet
// cell by cell. Each command is one action ("Copy", "Copy All Rows", "Paste") that carries its
// keys and that the grid's menu shows: while no cell is open, Ctrl+C / Ctrl+Insert copy the
// current cell, Ctrl+Shift+C the shown rows, Ctrl+V / Shift+Insert paste (and so do the
// platform's own copy and paste keys); with a cell open, they are the cell's.
class GridClipboard : public QObject {
    Q_OBJECT
public:
    // Watches the view's keys; owned by the view.
    explicit GridClipboard(TableView& view);

    // The current cell's text as shown, as a block of one cell: with its line end, and quoted
    // where it holds a tab, a line end or a quote, so that it pastes back as one value.
    void copyCurrentCell() const;

    // Every shown row, sorted and filtered as shown, in the columns' shown order, with the column
    // captions as the first line.
    void copyShownRows() const;

    // Whether a paste has a cell to set: no cell is open, and the current row has an editable
    // cell from the current column rightwards.
    bool canPaste() const;

    // Pastes the clipboard's rows of cells into the grid from the current cell on, right along
    // the shown columns and down the shown rows, as pasteBlock (PastedBlock.h) sets them: through
    // each field's text rules, as if typed and confirmed; moving on to the next row stores the
    // row, as moving there does. A copied grid's caption line is skipped, only what lands is
    // read, and no row is added or removed. A refused value stops the paste: its cell is left
    // open with the refused text and the refusal shown, as typing it would have; the rows before
    // it keep what was pasted. Never throws.
    void paste() noexcept;

    // The commands, in menu order, each with its keys; enabled where it would do something now
    // (refreshActions says so again).
    QList<QAction*> actions() const;
    void refreshActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& text, QList<QKeySequence> keys, std::function<void()> run);
    // The command whose keys these are, or null.
    QAction* commandFor(const QKeyEvent& event) const;

    TableView& view_;
    QAction* copyCell_;
    QAction* copyRows_;
    QAction* paste_;
};

} // namespace grid
