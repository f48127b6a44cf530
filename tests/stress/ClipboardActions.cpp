/*
 * Copies and pastes through the clipboard as a person would. clipboardAction draws a copy of one
 * cell, a copy of every row, or a pasted block, weighted 20, 15 and 65. Each first makes a random
 * cell current with makeCurrent, which clicks it and closes any cell the click left open.
 * clipboardCommand then gives the command by keys or through the grid's context menu. The result
 * is checked against the clipboard's text or the paste's expectation. Copies empty the clipboard
 * beforehand. The paste's expectation is worked out from the grid before the command runs.
 */
#include "Actions.h"

#include "ActionLog.h"
#include "Invariants.h"
#include "Pointer.h"
#include "Program.h"
#include "UserTexts.h"

#include "support/UserInput.h"

#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace randomuse {

using testsupport::pressKey;
using testsupport::settle;

namespace {

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

} // namespace

void RandomUser::clipboardAction() {
    switch (random_.weighted({20, 15, 65})) {
    case 0:
        copyCell();
        break;
    case 1:
        copyAllRows();
        break;
    default:
        pasteBlock();
        break;
    }
}

bool RandomUser::makeCurrent(QMdiSubWindow* form, const QModelIndex& shown) {
    grid::TableView* view = program_.viewOf(form);
    const std::optional<QPoint> centre = reachCell(form, shown);
    if (!centre) {
        log_.add(QStringLiteral("%1 out of reach").arg(cellName(form, shown)));
        return false;
    }
    log_.add(QStringLiteral("click %1").arg(cellName(form, shown)));
    // The click goes to the viewport, where the grid takes its mouse input.
    clickAt(view->viewport(), *centre);
    settle();
    if (view->openCell().isOpen()) {
        // A refused text kept the cell open: the clipboard keys would be its own.
        log_.add(QStringLiteral("Escape"));
        pressKey(Qt::Key_Escape);
    }
    // True only when no cell is open, a cell is current and the view has focus, so the keys that
    // follow reach the grid itself.
    return !view->openCell().isOpen() && view->currentIndex().isValid() && view->hasFocus();
}

bool RandomUser::clipboardCommand(QMdiSubWindow* form, const QString& command, Qt::Key key,
                                  Qt::KeyboardModifiers modifiers) {
    grid::TableView* view = program_.viewOf(form);
    // Seventy times in 100 the keys are pressed; otherwise the context menu is opened in one of
    // three ways.
    if (random_.percent(70)) {
        log_.add(QKeySequence(key | modifiers).toString());
        pressKey(key, modifiers);
        return true;
    }
    const int way = random_.below(3);
    if (way == 0) {
        // What a right click on the current cell comes to once its press has made the cell
        // current: Qt asks for a context menu.
        const QPoint centre = view->visualRect(view->currentIndex()).center();
        log_.add(QStringLiteral("right click"));
        // Carries both the viewport position and the screen position, as a real right click's
        // event does.
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre,
                                  view->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(view->viewport(), &request);
    } else {
        log_.add(way == 1 ? QStringLiteral("menu key") : QStringLiteral("Shift+F10"));
        pressKey(way == 1 ? Qt::Key_Menu : Qt::Key_F10,
                 way == 1 ? Qt::NoModifier : Qt::ShiftModifier);
    }
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The popup must be the grid's own menu; any other popup fails the run.
    require(menu && menu->objectName() == QStringLiteral("GridMenu"),
            QStringLiteral("the grid's menu did not open"));
    QAction* chosen = nullptr;
    // Matches the text exactly; if several entries match, the last one wins.
    for (QAction* action : menu->actions())
        if (action->text() == command)
            chosen = action;
    require(chosen != nullptr, QStringLiteral("the grid's menu has no %1").arg(command));
    // A disabled entry is left with Escape, and the false return lets the caller check that
    // nothing was expected.
    if (!chosen->isEnabled()) {
        log_.add(QStringLiteral("%1 disabled, Escape").arg(command));
        QTest::keyClick(menu, Qt::Key_Escape);
        settle();
        return false;
    }
    log_.add(command);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    settle();
    // Choosing an entry must close the menu.
    require(!QApplication::activePopupWidget(), QStringLiteral("the grid's menu stayed open"));
    return true;
}

// One cell copied: it reads back as one cell holding the text it shows.
void RandomUser::copyCell() {
    QMdiSubWindow* form = someForm();
    const QModelIndex shown = someCell(form);
    if (!shown.isValid() || !makeCurrent(form, shown))
        return;
    grid::TableView* view = program_.viewOf(form);
    // Read before the copy, from the current cell as it is shown.
    const QString text = view->currentIndex().data().toString();
    // Emptied first, so a copy that puts nothing there cannot pass on text left by an earlier
    // action.
    clipboard().clear();
    const bool byCtrlInsert = random_.percent(30);
    if (!clipboardCommand(form, QStringLiteral("Copy"), byCtrlInsert ? Qt::Key_Insert : Qt::Key_C,
                          Qt::ControlModifier))
        return;
    ++copies_;
    // The expected result is one row of one cell.
    invariants_.checkCopied(clipboard().text(), {{text}});
}

// Every row copied: it reads back as the captions and the rows as shown.
void RandomUser::copyAllRows() {
    QMdiSubWindow* form = someForm();
    const QModelIndex shown = someCell(form);
    if (!shown.isValid() || !makeCurrent(form, shown))
        return;
    grid::TableView* view = program_.viewOf(form);
    // The first row is the captions; each row of the proxy model follows, over the shown columns.
    QList<QStringList> expected{shownCaptions(*view)};
    for (int row = 0; row < view->proxyModel()->rowCount(); ++row) {
        QStringList cells;
        for (const int column : shownColumns(*view, 0))
            cells << view->proxyModel()->index(row, column).data().toString();
        expected << cells;
    }
    clipboard().clear();
    if (!clipboardCommand(form, QStringLiteral("Copy All Rows"), Qt::Key_C,
                          Qt::ControlModifier | Qt::ShiftModifier))
        return;
    ++copies_;
    invariants_.checkCopied(clipboard().text(), expected);
}

// A block pasted on a cell: every cell that lands gets what its field's rules make of the value,
// up to a refused one, shown in one box; nothing else changes.
void RandomUser::pasteBlock() {
    QMdiSubWindow* form = someForm();
    const QModelIndex shown = someCell(form);
    if (!shown.isValid() || !makeCurrent(form, shown))
        return;
    grid::TableView* view = program_.viewOf(form);
    QString block = clipboard().text();
    // A new block sized to the grid's columns is made when the clipboard is empty, and 75 times in
    // 100 otherwise; else whatever an earlier copy or paste left there is pasted.
    if (block.isEmpty() || random_.percent(75)) {
        block = pastedBlock(random_, view->columnCount());
        clipboard().setText(block);
        log_.add(QStringLiteral("clipboard: %1").arg(described(block)));
    } else {
        log_.add(QStringLiteral("the clipboard as it is: %1").arg(described(block)));
    }
    // Worked out before the paste, from the grid as it stands, and compared afterwards with the
    // boxes the paste raised.
    const PasteExpectation expected = invariants_.expectPaste(*view, block);
    const qsizetype boxesBefore = boxes_.size();
    const bool byShiftInsert = random_.percent(20);
    if (!clipboardCommand(form, QStringLiteral("Paste"), byShiftInsert ? Qt::Key_Insert : Qt::Key_V,
                          byShiftInsert ? Qt::ShiftModifier : Qt::ControlModifier)) {
        // A disabled Paste is accepted only when the expectation has nothing to set.
        require(!expected.changes,
                QStringLiteral("Paste is disabled where it has something to set"));
        return;
    }
    settle();
    ++pastes_;
    // Counted as refused when the expectation includes a box.
    pastesRefused_ += expected.box.isEmpty() ? 0 : 1;
    invariants_.checkPaste(expected, boxes_.mid(boxesBefore));
}

} // namespace randomuse
