#include "GridClipboard.h"

#include "OpenCell.h"
#include "PastedBlock.h"
#include "ProxyModel.h"
#include "TabSeparated.h"
#include "TableModel.h"
#include "TableView.h"

#include "application/Guard.h"
#include "table/DataError.h"
#include "table/MemTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include <vector>

namespace grid {

namespace {

// The model columns from `first` rightwards, in the order they are shown.
std::vector<int> shownColumnsFrom(const QHeaderView& header, int first) {
    std::vector<int> columns;
    for (int visual = first < 0 ? 0 : header.visualIndex(first); visual < header.count();
         ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

void setClipboardText(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

enum class ClipboardKey { None, CopyCell, CopyRows, Paste };

// Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste, whatever the platform's own keys,
// which count too.
ClipboardKey clipboardKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_C)
        return ClipboardKey::CopyRows;
    if ((modifiers == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_Insert)) ||
        event.matches(QKeySequence::Copy))
        return ClipboardKey::CopyCell;
    if ((modifiers == Qt::ControlModifier && key == Qt::Key_V) ||
        (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert) ||
        event.matches(QKeySequence::Paste))
        return ClipboardKey::Paste;
    return ClipboardKey::None;
}

} // namespace

bool clipboardKeyPressed(TableView& view, QKeyEvent& event) {
    switch (clipboardKey(event)) {
    case ClipboardKey::CopyCell:
        copyCurrentCell(view);
        break;
    case ClipboardKey::CopyRows:
        copyShownRows(view);
        break;
    case ClipboardKey::Paste:
        pasteIntoGrid(view);
        break;
    case ClipboardKey::None:
        return false;
    }
    event.accept();
    return true;
}

void copyCurrentCell(const TableView& view) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return;
    setClipboardText(toTabSeparated({{current.data(Qt::DisplayRole).toString()}}));
}

void copyShownRows(const TableView& view) {
    const QAbstractItemModel* shown = view.model();
    const std::vector<int> columns = shownColumnsFrom(*view.horizontalHeader(), -1);
    QList<QStringList> rows;
    QStringList captions;
    for (const int column : columns)
        captions << shown->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    rows << captions;
    for (int row = 0; row < shown->rowCount(); ++row) {
        QStringList cells;
        for (const int column : columns)
            cells << shown->index(row, column).data(Qt::DisplayRole).toString();
        rows << cells;
    }
    setClipboardText(toTabSeparated(rows));
}

bool clipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

bool canPasteIntoGrid(const TableView& view) {
    const table::MemTable* table = view.table();
    const QModelIndex start = view.currentIndex();
    if (!table || !table->active() || !start.isValid() || view.editorOpen())
        return false;
    const QAbstractItemModel& shown = *view.model();
    for (const int column : shownColumnsFrom(*view.horizontalHeader(), start.column()))
        if (shown.index(start.row(), column).flags().testFlag(Qt::ItemIsEditable))
            return true;
    return false;
}

void pasteIntoGrid(TableView& view) noexcept {
    application::guarded([&] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard || !canPasteIntoGrid(view))
            return;
        const QString text = clipboard->text();

        // The target cells are fixed before anything is set: a value set can re-sort the rows
        // shown or filter one out.
        const ProxyModel& proxy = *view.proxyModel();
        TableModel& model = *view.tableModel();
        PasteArea area;
        for (int row = view.currentIndex().row(); row < proxy.rowCount(); ++row)
            area.rows.push_back(proxy.mapToSource(proxy.index(row, 0)).row());
        area.columns = shownColumnsFrom(*view.horizontalHeader(), view.currentIndex().column());

        TabSeparatedReader reader(text);
        const std::optional<RefusedValue> refused = pasteBlock(reader, area, model);
        if (!refused)
            return;
        // The refused text goes into the cell as if typed, and its confirmation shows the
        // refusal and keeps the cell open, as for the user's own typing.
        const QModelIndex cell = proxy.mapFromSource(model.index(refused->row, refused->column));
        if (!view.typeIntoCell(cell, refused->text))
            throw table::DataError(refused->message);
        if (view.openEditor()->text() == refused->text) {
            view.openCell().confirm();
            return;
        }
        // More than a line editor holds: what the cell keeps is only the start of the refused
        // value, and judging that again could take a value that was never pasted. The refusal
        // is the whole value's, and the cell stays open on what it holds of it.
        application::guarded([&] { throw table::DataError(refused->message); });
        view.openCell().refocus();
        if (QLineEdit* editor = view.openEditor())
            editor->selectAll();
    });
}

} // namespace grid
