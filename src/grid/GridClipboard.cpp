#include "GridClipboard.h"

#include "ClipboardText.h"
#include "OpenCell.h"
#include "PastedBlock.h"
#include "ProxyModel.h"
#include "TabSeparated.h"
#include "TableModel.h"
#include "TableView.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "table/DataError.h"
#include "table/MemTable.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <functional>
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

} // namespace

GridClipboard::GridClipboard(TableView& view)
    : QObject(&view)
    , view_(view) {
    // Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste, whatever the platform's own
    // keys, which count too.
    const auto withPlatformKeys = [](QList<QKeySequence> keys, QKeySequence::StandardKey standard) {
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            if (!keys.contains(key))
                keys << key;
        return keys;
    };
    copyCell_ = addCommand(QStringLiteral("Copy"),
                           withPlatformKeys({QKeySequence(Qt::CTRL | Qt::Key_C),
                                             QKeySequence(Qt::CTRL | Qt::Key_Insert)},
                                            QKeySequence::Copy),
                           [this] { copyCurrentCell(); });
    copyRows_ =
        addCommand(QStringLiteral("Copy All Rows"),
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, [this] { copyShownRows(); });
    paste_ = addCommand(QStringLiteral("Paste"),
                        withPlatformKeys({QKeySequence(Qt::CTRL | Qt::Key_V),
                                          QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
                                         QKeySequence::Paste),
                        [this] { paste(); });
    view.installEventFilter(this);
}

QAction* GridClipboard::addCommand(const QString& text, QList<QKeySequence> keys,
                                   std::function<void()> run) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    // The keys reach the command through the view's events (eventFilter), only while no cell is
    // open; the action shows them in the menu.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    application::connectGuarded(action, &QAction::triggered, this, [this, run] {
        // A command in the grid is the user's input there, whoever takes it.
        const TableView::UserInput input(view_);
        run();
    });
    return action;
}

QList<QAction*> GridClipboard::actions() const {
    return {copyCell_, copyRows_, paste_};
}

void GridClipboard::refreshActions() {
    copyCell_->setEnabled(view_.currentIndex().isValid());
    copyRows_->setEnabled(view_.model() && view_.model()->columnCount() > 0);
    // Paste does not ask the clipboard whether it holds text: on X11 asking another program
    // freezes this one until it answers, and a paste of no text does nothing.
    paste_->setEnabled(canPaste());
}

QAction* GridClipboard::commandFor(const QKeyEvent& event) const {
    const QKeySequence pressed(
        QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    for (QAction* action : actions())
        if (action->shortcuts().contains(pressed))
            return action;
    return nullptr;
}

bool GridClipboard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_ || event->type() != QEvent::KeyPress || view_.openCell().isOpen())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QAction* command = commandFor(*key);
    if (!command)
        return false;
    // Whatever the menu last showed: the keys always run the command, which does nothing where
    // there is nothing to do.
    command->setEnabled(true);
    command->trigger();
    key->accept();
    return true;
}

void GridClipboard::copyCurrentCell() const {
    const TableView& view = view_;
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return;
    setClipboardText(toTabSeparated({{current.data(Qt::DisplayRole).toString()}}));
}

void GridClipboard::copyShownRows() const {
    const TableView& view = view_;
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

bool GridClipboard::canPaste() const {
    const TableView& view = view_;
    const table::MemTable* table = view.table();
    const QModelIndex start = view.currentIndex();
    if (!table || !table->active() || !start.isValid() || view.openCell().isOpen())
        return false;
    const QAbstractItemModel& shown = *view.model();
    for (const int column : shownColumnsFrom(*view.horizontalHeader(), start.column()))
        if (shown.index(start.row(), column).flags().testFlag(Qt::ItemIsEditable))
            return true;
    return false;
}

void GridClipboard::paste() noexcept {
    TableView& view = view_;
    application::guarded([&] {
        if (!canPaste())
            return;
        const QString text = clipboardText();

        // The target cells are fixed before anything is set: a value set can re-sort the rows
        // shown or filter one out.
        const ProxyModel& proxy = *view.proxyModel();
        TableModel& model = *view.tableModel();
        PasteArea area;
        for (int row = view.currentIndex().row(); row < proxy.rowCount(); ++row)
            area.rows.push_back(proxy.mapToSource(proxy.index(row, 0)).row());
        area.columns = shownColumnsFrom(*view.horizontalHeader(), view.currentIndex().column());

        TabSeparatedReader reader(text);
        const auto moveTo = [&view](int row) { view.moveTableToRow(row); };
        const std::optional<RefusedValue> refused = pasteBlock(reader, area, model, moveTo);
        if (!refused)
            return;
        // The refused text goes into the cell as if typed, and the cell shows the refusal the
        // paste caught and stays open, as for the user's own typing. (A line editor holds only
        // the start of a very long value: the refusal is the whole value's.)
        const QModelIndex cell = proxy.mapFromSource(model.index(refused->row, refused->column));
        if (!view.typeIntoCell(cell, refused->text))
            throw table::DataError(refused->message);
        view.openCell().showRefusal(refused->message);
    });
}

} // namespace grid
