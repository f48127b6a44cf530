#include "GridClipboard.h"

#include "OpenCell.h"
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
    setClipboardText(view.currentIndex().data(Qt::DisplayRole).toString());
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

void pasteIntoGrid(TableView& view) noexcept {
    application::guarded([&] {
        table::MemTable* table = view.table();
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QModelIndex start = view.currentIndex();
        if (!table || !table->active() || !clipboard || !start.isValid() || view.editorOpen())
            return;
        const QList<QStringList> pasted = fromTabSeparated(clipboard->text());

        // The target cells are fixed before anything is set: a value set can re-sort the rows
        // shown or filter one out.
        const ProxyModel& proxy = *view.proxyModel();
        TableModel& model = *view.tableModel();
        std::vector<int> tableRows;
        for (int row = start.row(); row < proxy.rowCount(); ++row)
            tableRows.push_back(proxy.mapToSource(proxy.index(row, 0)).row());
        const std::vector<int> columns = shownColumnsFrom(*view.horizontalHeader(), start.column());

        for (qsizetype line = 0; line < pasted.size(); ++line) {
            if (static_cast<std::size_t>(line) >= tableRows.size())
                break;
            const int tableRow = tableRows[static_cast<std::size_t>(line)];
            if (table->currentRow() != tableRow)
                table->moveTo(tableRow);
            const QStringList& values = pasted[line];
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (static_cast<std::size_t>(i) >= columns.size())
                    break;
                const QModelIndex cell =
                    model.index(tableRow, columns[static_cast<std::size_t>(i)]);
                if (!(model.flags(cell) & Qt::ItemIsEditable))
                    continue;
                try {
                    model.setFieldText(cell, values[i]);
                } catch (const table::DataError&) {
                    // The refused text goes into the cell as if typed, and its confirmation
                    // shows the refusal and keeps the cell open, as for the user's own typing.
                    if (view.typeIntoCell(proxy.mapFromSource(cell), values[i]))
                        view.openCell().confirm();
                    else
                        throw;
                    return;
                }
            }
        }
    });
}

} // namespace grid
