/*
 * Drives the grid forms as a random person would: typing into cells, whole battles with ordinary
 * or extreme amounts, leaving a cell by one of several keys or a click, sorting by a header click,
 * filtering through the filter list and its custom dialog, clearing filters, and clicking the
 * navigator and row indicator. Each action picks a form with someForm and a cell with someCell or
 * shownCell, then reaches it with reachCell or bringForward before clicking. typeInto opens a cell
 * and types into it but leaves it open, so the caller decides how it ends, mostly through
 * finishCell. Every step is written to log_ before it happens, and typed_ counts only cells
 * actually reached.
 */
#include "Actions.h"

#include "ActionLog.h"
#include "Invariants.h"
#include "Pointer.h"
#include "Program.h"
#include "UserTexts.h"

#include "support/UserInput.h"

#include "grid/Grid.h"
#include "grid/Navigator.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "grid/filter/CustomFilterDialog.h"
#include "grid/filter/FilterBar.h"
#include "grid/filter/FilterButton.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"
#include "table/MemTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace randomuse {

using testsupport::pressKey;
using testsupport::settle;
using testsupport::typeText;

namespace {

// Scrolls a column's header into sight, as a person drags the scroll bar.
void showColumn(grid::TableView* view, int column) {
    // Header positions are in content coordinates, which is what the horizontal scroll bar's value
    // measures.
    QHeaderView* header = view->horizontalHeader();
    QScrollBar* bar = view->horizontalScrollBar();
    const int left = header->sectionPosition(column);
    const int right = left + header->sectionSize(column);
    const int width = header->viewport()->width();
    // Example: left 300, section size 100, viewport width 250, bar at 0: right 400 is past 250, so
    // the bar goes to min(300, 150) = 150 and shows 150..400. A section wider than the viewport
    // gets its left edge shown.
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + width)
        bar->setValue(std::min(left, right - width));
    // Lets the scroll and repaint finish before callers read positions again.
    settle();
}

} // namespace

// Gets a cell in sight and the window in front; the cell's centre, or nothing.
std::optional<QPoint> RandomUser::reachCell(QMdiSubWindow* form, const QModelIndex& shown) {
    grid::TableView* view = program_.viewOf(form);
    // A minimized form has no visible cells, so it is restored first; if it is still minimized the
    // cell cannot be reached.
    if (form->isMinimized())
        bringForward(form, {}, nullptr);
    if (form->isMinimized())
        return std::nullopt;
    // Scrolling before bringForward gives it a real point in the viewport to test against.
    view->scrollTo(shown);
    settle();
    QPoint centre = view->visualRect(shown).center();
    if (!bringForward(form, centre, view->viewport()))
        return std::nullopt;
    // Bringing the window forward may change its geometry, so the cell is scrolled to again and
    // its centre worked out anew.
    view->scrollTo(shown);
    settle();
    centre = view->visualRect(shown).center();
    // A final check that the point is not covered, since the centre can move after the second
    // scroll.
    if (!clickable(view->viewport(), centre))
        return std::nullopt;
    return centre;
}

// A random cell, preferring the ones a person types into.
QModelIndex RandomUser::someCell(QMdiSubWindow* form) {
    grid::TableView* view = program_.viewOf(form);
    // An empty proxy, whether from an empty table or a filter hiding every row, yields an invalid
    // index that callers read as "no row shown".
    const int rows = view->proxyModel()->rowCount();
    if (rows == 0)
        return {};
    int column = random_.below(view->columnCount());
    // On the battle form 85% of picks are the two amount columns, split evenly, so each gets 42.5%
    // plus its share of the uniform 15%.
    if (form == program_.battle && random_.percent(85))
        column = random_.percent(50) ? 1 : 4; // Атакует, Защищается
    return view->proxyModel()->index(random_.below(rows), column);
}

// The row is the proxy row as shown, not the stored row, so it changes with sorting and filtering.
QString RandomUser::cellName(QMdiSubWindow* form, const QModelIndex& shown) const {
    grid::TableView* view = program_.viewOf(form);
    return QStringLiteral("%1 row %2 '%3'")
        .arg(form->objectName())
        .arg(shown.row())
        .arg(view->column(shown.column())->caption());
}

void RandomUser::typeIntoCell() {
    QMdiSubWindow* form = someForm();
    const QModelIndex shown = someCell(form);
    if (!shown.isValid()) {
        // With no row shown, the form's filter is cleared so that later picks have rows to reach.
        log_.add(QStringLiteral("no row shown in %1").arg(form->objectName()));
        clearFilterOf(form);
        return;
    }
    // Only the first column of the units form takes a name; every other cell gets number text.
    const bool isName = form == program_.units && shown.column() == 0;
    // The cell is finished only when it was reached and typed into.
    if (typeInto(form, shown, isName ? nameText(random_) : numberText(random_)))
        finishCell(form);
}

// Opens a cell (a click and typing over it, F2, or a double click) and types a text into
// it, leaving it open. False when the cell is out of reach.
bool RandomUser::typeInto(QMdiSubWindow* form, const QModelIndex& shown, const QString& text,
                          bool typeOver) {
    grid::TableView* view = program_.viewOf(form);
    const QString cell = cellName(form, shown);
    const std::optional<QPoint> centre = reachCell(form, shown);
    if (!centre) {
        log_.add(QStringLiteral("%1 out of reach").arg(cell));
        return false;
    }
    // Counts only cells that were reached, not attempts.
    ++typed_;
    // typeOver forces the plain click-and-type way, so the typed text replaces what was there.
    const int how = typeOver ? 0 : random_.weighted({75, 12, 13}); // type over, F2, double click
    log_.add(
        QStringLiteral("%1 '%2' into %3")
            .arg(QStringList{"type", "F2 then type", "double click then type"}[how], text, cell));
    // The last argument asks for a double click, only for the third way.
    clickAt(view->viewport(), *centre, how == 2);
    settle();
    if (how == 1)
        pressKey(Qt::Key_F2);
    if (how != 0) {
        // Editing the text already there: sometimes wipe it first.
        if (random_.percent(60)) {
            // End then 0 to 7 Backspaces, so part of the old text may stay ahead of the new text.
            pressKey(Qt::Key_End);
            for (int i = random_.below(8); i > 0; --i)
                pressKey(Qt::Key_Backspace);
        } else {
            // Selecting all makes the typing replace the old text.
            pressKey(Qt::Key_A, Qt::ControlModifier);
        }
    }
    // The cell is left open here; callers confirm it with Enter or finishCell.
    typeText(text);
    return true;
}

// The cell of a stored row as the grid shows it now, or nothing when a filter hides it.
QModelIndex RandomUser::shownCell(QMdiSubWindow* form, std::int32_t recId, int column) const {
    grid::TableView* view = program_.viewOf(form);
    // A recId with no row in the table gives nothing, as does a row that the proxy filters out.
    const std::optional<int> row = view->table()->rowOfRecId(recId);
    if (!row)
        return {};
    // mapFromSource returns an invalid index for a source row the proxy hides.
    return view->proxyModel()->mapFromSource(view->tableModel()->index(*row, column));
}

// Types a value into a cell and confirms it with Enter, if the cell is shown.
void RandomUser::enterValue(QMdiSubWindow* form, std::int32_t recId, int column,
                            const QString& text) {
    const QModelIndex cell = shownCell(form, recId, column);
    // Typing over makes the cell hold exactly text before Enter confirms it.
    if (cell.isValid() && typeInto(form, cell, text, true)) {
        log_.add(QStringLiteral("Enter"));
        pressKey(Qt::Key_Return);
    }
}

// One side made of two unit types of the greatest strength whose amounts nearly cancel: a
// side of enormous parts and a tiny sum, against an enemy with the greatest bonus on one of
// them. The bonus terms then outgrow any integer, and the calculation must be refused.
void RandomUser::typeCancellingSide() {
    log_.add(QStringLiteral("a side that nearly cancels"));
    // Both filters are cleared so the rows picked by recId below are shown.
    clearFilterOf(program_.units);
    clearFilterOf(program_.battle);
    const bool attackers = random_.percent(50);
    const int amountColumn = attackers ? 1 : 4; // Атакует, Защищается
    const int enemyColumn = attackers ? 4 : 1;
    const int strength = attackers ? 1 : 2; // ATT, DEF
    const int enemyStrength = attackers ? 2 : 1;
    const int u = 1 + random_.below(9);
    // v cannot equal u: v - 1 = (u + k) % 9 with k in 0..7 never equals u - 1, which would need k
    // = 8. Example: u = 9, k = 7 gives 16 % 9 = 7, so v = 8.
    const int v = 1 + (u + random_.below(8)) % 9; // another one
    // The enemy may coincide with u or v; nothing excludes it.
    const int enemy = 1 + random_.below(9);
    const QString top = QStringLiteral("65535");
    enterValue(program_.units, u, strength, top);
    enterValue(program_.units, v, strength, top);
    enterValue(program_.units, enemy, enemyStrength, top);
    // Bonus columns start at 3, so unit u's bonus column is 2 + u, from 3 to 11.
    enterValue(program_.units, enemy, 2 + u, top); // the enemy's bonus against u
    enterValue(program_.battle, u, amountColumn, QStringLiteral("2147483647"));
    // Against 2147483647 the two amounts sum to 0, 1 or 2; for example below(3) = 1 gives
    // -2147483646 and a sum of 1.
    enterValue(program_.battle, v, amountColumn, QString::number(-2147483647 + random_.below(3)));
    enterValue(program_.battle, enemy, enemyColumn, QStringLiteral("2147483647"));
}

// A whole battle typed in and calculated: ordinary amounts on both sides, or extreme ones
// (the ends of the 32-bit range, of both signs), sometimes against unit types made as strong
// as the catalogue allows. Single random cells rarely make a battle that both sides fight.
void RandomUser::typeBattle() {
    static const std::vector<QString> extremes{
        "2147483647", "-2147483648", "2147483646", "-2147483647", "1000000000",
        "-999999999", "65535",       "-65535",     "1",           "-1",
    };
    const bool extreme = random_.percent(30);
    log_.add(extreme ? QStringLiteral("an extreme battle") : QStringLiteral("a battle"));
    // About 10.5% of all battles (30% × 35%) are the cancelling case, which does its own typing
    // and skips the loops below.
    if (extreme && random_.percent(35)) {
        typeCancellingSide();
        pressButton(true);
        return;
    }
    if (extreme && random_.percent(50)) {
        // One to four unit cells of recIds 1 to 9, with columns 1 to 11, get the greatest
        // strength; unshown cells are skipped.
        for (int i = 1 + random_.below(4); i > 0; --i) {
            // ATT, DEF or a bonus.
            const QModelIndex cell =
                shownCell(program_.units, 1 + random_.below(9), 1 + random_.below(11));
            if (cell.isValid() && typeInto(program_.units, cell, QStringLiteral("65535"))) {
                log_.add(QStringLiteral("Enter"));
                pressKey(Qt::Key_Return);
            }
        }
    }
    // Two to seven amount cells; a recId hidden by a filter or out of reach is skipped, not
    // replaced.
    for (int i = 2 + random_.below(6); i > 0; --i) {
        const int column = random_.percent(50) ? 1 : 4; // Атакует, Защищается
        const QModelIndex cell = shownCell(program_.battle, 1 + random_.below(9), column);
        if (!cell.isValid())
            continue;
        const QString amount =
            extreme ? random_.pick(extremes)
                    : QString::number(1 + random_.below(random_.percent(80) ? 100 : 100000));
        if (!typeInto(program_.battle, cell, amount))
            continue;
        // Enter is listed twice so it is drawn more often than each other way of leaving the cell.
        static const std::vector<std::pair<Qt::Key, const char*>> confirmations{
            {Qt::Key_Return, "Enter"}, {Qt::Key_Return, "Enter"},      {Qt::Key_Down, "Down"},
            {Qt::Key_Tab, "Tab"},      {Qt::Key_unknown, "left open"}, // "Результат" takes it
        };
        const auto& [key, name] = random_.pick(confirmations);
        log_.add(QString::fromLatin1(name));
        // Key_unknown stands for pressing nothing, so the cell stays open until the button press.
        if (key != Qt::Key_unknown)
            pressKey(key);
    }
    pressButton(true);
}

void RandomUser::finishCell(QMdiSubWindow* form) {
    // The weights sum to 100, so each is a percentage; the last, 15%, leaves the cell open.
    switch (random_.weighted({25, 10, 5, 8, 8, 2, 2, 10, 5, 10, 15})) {
    case 0:
        // Enter through confirmCell, which also checks what the confirmed cell shows.
        confirmCell();
        break;
    case 1:
        log_.add(QStringLiteral("Tab"));
        pressKey(Qt::Key_Tab);
        break;
    case 2:
        log_.add(QStringLiteral("Shift+Tab"));
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case 3:
        log_.add(QStringLiteral("Up"));
        pressKey(Qt::Key_Up);
        break;
    case 4:
        log_.add(QStringLiteral("Down"));
        pressKey(Qt::Key_Down);
        break;
    case 5:
        log_.add(QStringLiteral("Page Up"));
        pressKey(Qt::Key_PageUp);
        break;
    case 6:
        log_.add(QStringLiteral("Page Down"));
        pressKey(Qt::Key_PageDown);
        break;
    case 7:
        log_.add(QStringLiteral("Escape"));
        pressKey(Qt::Key_Escape);
        break;
    case 8:
        log_.add(QStringLiteral("Escape, Escape"));
        pressKey(Qt::Key_Escape);
        pressKey(Qt::Key_Escape);
        break;
    case 9: { // a click on another cell of the same grid
        // The other cell may be the same one or out of sight; its centre is taken as the view lays
        // it out now, without scrolling.
        const QModelIndex other = someCell(form);
        if (!other.isValid())
            break;
        grid::TableView* view = program_.viewOf(form);
        const QPoint centre = view->visualRect(other).center();
        log_.add(QStringLiteral("click %1").arg(cellName(form, other)));
        clickAt(view->viewport(), centre);
        break;
    }
    default:
        log_.add(QStringLiteral("left open"));
        break;
    }
}

// --- sorting and filtering ---

void RandomUser::sortColumn() {
    QMdiSubWindow* form = someForm();
    grid::TableView* view = program_.viewOf(form);
    const int column = random_.below(view->columnCount());
    QHeaderView* header = view->horizontalHeader();
    // Recomputed at each use because showColumn and bringForward move the section. The x offset
    // stays near the section's left edge: at most 20 pixels, or a third of a narrow section, e.g.
    // 15 for width 45.
    const auto place = [&] {
        return QPoint(header->sectionViewportPosition(column) +
                          std::min(20, header->sectionSize(column) / 3),
                      header->height() / 2);
    };
    if (form->isMinimized())
        bringForward(form, {}, nullptr);
    showColumn(view, column);
    if (!bringForward(form, place(), header->viewport())) {
        log_.add(QStringLiteral("header of %1 out of reach").arg(form->objectName()));
        return;
    }
    // Bringing the window forward may have scrolled the header, so the column is shown again
    // before the click.
    showColumn(view, column);
    log_.add(
        QStringLiteral("sort %1 by '%2'").arg(form->objectName(), view->column(column)->caption()));
    clickAt(header->viewport(), place());
}

void RandomUser::filterColumn() {
    QMdiSubWindow* form = someForm();
    grid::Grid* g = program_.gridOf(form);
    grid::TableView* view = g->view();
    grid::FilterController* filter = g->filter();
    const int column = random_.below(view->columnCount());
    if (form->isMinimized())
        bringForward(form, {}, nullptr);
    showColumn(view, column);
    grid::FilterButton* button = filter->button(column);
    // The point is in the button's own coordinates, as bringForward and clickAt are given the
    // button itself.
    const QPoint centre = button->rect().center();
    if (!bringForward(form, centre, button)) {
        log_.add(QStringLiteral("filter button of %1 out of reach").arg(form->objectName()));
        return;
    }
    log_.add(QStringLiteral("filter button of %1 '%2'")
                 .arg(form->objectName(), view->column(column)->caption()));
    clickAt(button, centre);
    settle();
    grid::FilterList* list = filter->list();
    // The click may not open the list, for example when another window covers it; the action then
    // ends.
    if (!list || !list->isVisible())
        return;
    QListWidget* entries = list->entries();
    const int count = entries->count();
    // 70% click an entry, 15% move with arrow keys and Enter, 8% Escape, 7% leave the list open.
    const int way = random_.weighted({70, 15, 8, 7});
    if (way == 3) {
        log_.add(QStringLiteral("list left open"));
        return;
    }
    if (way == 2) {
        log_.add(QStringLiteral("Escape"));
        pressKey(Qt::Key_Escape);
        return;
    }
    // (All), (Custom...), (Blanks), (Non blanks), then the values.
    int row = random_.weighted({15, 15, 10, 10, 50});
    if (row == 4)
        row = count > 4 ? 4 + random_.below(count - 4) : 0;
    log_.add(QStringLiteral("choose '%1'").arg(entries->item(row)->text()));
    if (way == 0) {
        entries->scrollToItem(entries->item(row));
        settle();
        clickAt(entries->viewport(), entries->visualItemRect(entries->item(row)).center());
    } else {
        const int from = entries->currentRow();
        // Arrow presses move the current row step by step from where the list starts to the chosen
        // row.
        const Qt::Key key = row < from ? Qt::Key_Up : Qt::Key_Down;
        for (int i = std::abs(row - from); i > 0; --i)
            pressKey(key);
        pressKey(Qt::Key_Return);
    }
    settle();
    // The dialog appears only when the choice opened it, normally through (Custom...).
    if (grid::CustomFilterDialog* dialog = filter->dialog(); dialog && dialog->isVisible())
        fillCustomDialog(dialog, view->tableModel()->isNumeric(column));
}

// A QPointer becomes null once the dialog deletes itself, which the check after OK relies on.
void RandomUser::fillCustomDialog(QPointer<grid::CustomFilterDialog> dialog, bool numeric) {
    const int conditions = random_.percent(60) ? 1 : 2;
    for (int i = 0; i < 2; ++i) {
        QComboBox* ops = dialog->operatorBox(i);
        // The second condition's first entry leaves it out.
        const int op = i < conditions ? random_.below(ops->count()) : 0;
        ops->setCurrentIndex(op);
        QComboBox* values = dialog->valueBox(i);
        QString value;
        // A disabled value box, for an operator that takes no value, gets no text and logs an
        // empty value.
        if (values->isEnabled()) {
            if (values->count() > 0 && random_.percent(50))
                value = values->itemText(random_.below(values->count()));
            else
                value = numeric ? numberText(random_) : nameText(random_);
            // Select all and Backspace empty the editable box so the typed value replaces any old
            // one.
            values->lineEdit()->selectAll();
            QTest::keyClick(values->lineEdit(), Qt::Key_Backspace);
            typeText(value, values->lineEdit());
        }
        log_.add(
            QStringLiteral("condition %1: '%2' '%3'").arg(i + 1).arg(ops->currentText(), value));
    }
    if (random_.percent(50))
        QTest::mouseClick(dialog->orButton(), Qt::LeftButton);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    const bool ok = random_.percent(85);
    log_.add(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    settle();
    // Accepted or cancelled, it deletes itself.
    if (dialog && dialog->isVisible()) {
        log_.add(QStringLiteral("refused, Cancel"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        settle();
    }
}

void RandomUser::clearFilterOf(QMdiSubWindow* form) {
    QToolButton* clear = program_.gridOf(form)->filterBar()->clearButton();
    const QPoint centre = clear->rect().center();
    // A hidden clear button means no filter is set; a button out of reach is skipped silently.
    if (!clear->isVisible() || !bringForward(form, centre, clear))
        return;
    log_.add(QStringLiteral("clear the filter of %1").arg(form->objectName()));
    clickAt(clear, centre);
}

void RandomUser::clearFilter() {
    clearFilterOf(someForm());
}

// --- the navigator and the row indicator ---

void RandomUser::navigate() {
    QMdiSubWindow* form = someForm();
    grid::Navigator* navigator = program_.gridOf(form)->navigator();
    // The random index is cast to Navigator::Button, so buttons are taken as numbered 0 to
    // buttonCount - 1.
    auto which = static_cast<grid::Navigator::Button>(random_.below(grid::Navigator::buttonCount));
    QToolButton* button = navigator->button(which);
    const QPoint centre = button->rect().center();
    if (!bringForward(form, centre, button)) {
        log_.add(QStringLiteral("navigator of %1 out of reach").arg(form->objectName()));
        return;
    }
    log_.add(
        QStringLiteral("navigator %1 of %2").arg(button->accessibleName(), form->objectName()));
    clickAt(button, centre);
}

void RandomUser::indicatorClick() {
    QMdiSubWindow* form = someForm();
    grid::TableView* view = program_.viewOf(form);
    const QModelIndex shown = someCell(form);
    if (!shown.isValid())
        return;
    QHeaderView* indicator = view->verticalHeader();
    if (form->isMinimized())
        bringForward(form, {}, nullptr);
    view->scrollTo(shown);
    settle();
    // The middle of the row's section in the vertical header's viewport; shown.row() is a proxy
    // row, matching the sections the view shows.
    const QPoint place(indicator->width() / 2, indicator->sectionViewportPosition(shown.row()) +
                                                   indicator->sectionSize(shown.row()) / 2);
    // The window is brought forward only after the scroll, so the point is tested where the
    // section now stands.
    if (!bringForward(form, place, indicator->viewport())) {
        log_.add(QStringLiteral("row indicator of %1 out of reach").arg(form->objectName()));
        return;
    }
    log_.add(QStringLiteral("row indicator of %1 row %2").arg(form->objectName()).arg(shown.row()));
    clickAt(indicator->viewport(), place);
}

} // namespace randomuse
