/*
 * Drives the child windows, the program's menu, loose keys and the two buttons for RandomUser, and
 * dispatches every other kind of action to the grid, clipboard and input-method files. act draws a
 * kind by weight and calls its method. Window actions reach a child window by whichever route is
 * drawn: title bar button, system menu, keys or the program's menu. When one route cannot reach
 * the window they fall back to the next, and they log each step in log_. Outcomes are checked with
 * require, or with a thrown Broken, against the window's state. A button press is checked against
 * the results and the new entries of boxes_ recorded around it.
 */
#include "Actions.h"

#include "ActionLog.h"
#include "Invariants.h"
#include "Pointer.h"
#include "Program.h"

#include "support/UserInput.h"

#include "grid/Grid.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "grid/filter/CustomFilterDialog.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"
#include "table/MemTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <utility>
#include <vector>

namespace randomuse {

using testsupport::keyTarget;
using testsupport::pressKey;
using testsupport::settle;

namespace {

// The weight list in act holds one weight per enumerator in this order, and the drawn index is
// cast straight to Kind, so adding, removing or reordering a kind means changing that list to
// match.
enum class Kind {
    Type,
    Key,
    Calc,
    Reset,
    Menu,
    Window,
    Sort,
    Filter,
    ClearFilter,
    Navigate,
    Indicator,
    Battle,
    Clipboard,
    InputMethod,
    CellPaste,
};

// The title bar's button for a command, in the child window's coordinates, as the style
// places it.
QPoint titleBarButton(QMdiSubWindow* form, QStyle::SubControl control) {
    // The option mirrors the sub-window's own state, title and flags so that the style lays out
    // the same buttons it paints; a minimized window gets the layout it shows while minimized.
    QStyleOptionTitleBar option;
    option.initFrom(form);
    option.text = form->windowTitle();
    option.titleBarState = static_cast<int>(form->windowState());
    option.titleBarFlags = form->windowFlags();
    option.subControls = QStyle::SC_All;
    // Inside the frame's border of 4 pixels, as QMdiSubWindow lays it out.
    const int border = 4;
    // The title bar height is the top contents margin less one border, or less two borders when
    // minimized; a top margin of 30 gives 26 normally and 22 minimized.
    const int height = form->contentsMargins().top() - (form->isMinimized() ? 2 : 1) * border;
    option.rect = QRect(border, border, form->width() - 2 * border, height);
    // The centre of the button's rectangle, in the child window's coordinates, ready for clickAt.
    return form->style()->subControlRect(QStyle::CC_TitleBar, &option, control, form).center();
}

// Compares with the '&' markers removed, so "Close" finds "&Close" and "Minimize" finds
// "Mi&nimize"; returns null when no entry is worded that way, as on a desktop whose system menu is
// in another language.
QAction* systemMenuEntry(QMdiSubWindow* form, const QString& text) {
    for (QAction* a : form->systemMenu()->actions())
        if (a->text().remove(QLatin1Char('&')) == text)
            return a;
    return nullptr;
}

// Minimized is checked before maximized, so a window is named by the first of these states that
// holds.
QString stateName(const QWidget* w) {
    if (w->isMinimized())
        return QStringLiteral("minimized");
    if (w->isMaximized())
        return QStringLiteral("maximized");
    return QStringLiteral("normal");
}

} // namespace

// The program, boxes, log and invariants are held by reference and must outlive this object;
// boxes_ grows as the program shows error boxes.
RandomUser::RandomUser(std::uint64_t seed, const Program& program, const QStringList& boxes,
                       ActionLog& log, Invariants& invariants)
    : random_(seed)
    , program_(program)
    , boxes_(boxes)
    , log_(log)
    , invariants_(invariants) {}

void RandomUser::act() {
    // A person who has just read a refusal often takes the text back.
    if (boxes_.size() > boxesSeen_ && random_.percent(50)) {
        // Marks the box as seen, so the same box never prompts a second Escape.
        boxesSeen_ = boxes_.size();
        log_.add(QStringLiteral("Escape after the box"));
        pressKey(Qt::Key_Escape);
        return;
    }
    // Also updated when the box is ignored, so a box left unanswered now is not reconsidered on a
    // later action.
    boxesSeen_ = boxes_.size();
    // Fifteen weights for fifteen kinds: Type is drawn with weight 40 and ClearFilter with weight
    // 2.
    switch (static_cast<Kind>(random_.weighted({40, 9, 9, 3, 5, 6, 5, 8, 2, 5, 3, 4, 10, 10, 5}))) {
    case Kind::Type:
        typeIntoCell();
        break;
    case Kind::Key:
        looseKey();
        break;
    case Kind::Calc:
        pressButton(true);
        break;
    case Kind::Reset:
        pressButton(false);
        break;
    case Kind::Menu:
        // The menu entry of either child window, with even odds.
        menuCommand(random_.percent(50) ? program_.units : program_.battle);
        break;
    case Kind::Window:
        windowCommand();
        break;
    case Kind::Sort:
        sortColumn();
        break;
    case Kind::Filter:
        filterColumn();
        break;
    case Kind::ClearFilter:
        clearFilter();
        break;
    case Kind::Navigate:
        navigate();
        break;
    case Kind::Indicator:
        indicatorClick();
        break;
    case Kind::Battle:
        typeBattle();
        break;
    case Kind::Clipboard:
        clipboardAction();
        break;
    case Kind::InputMethod:
        inputMethodAction();
        break;
    case Kind::CellPaste:
        pasteIntoOpenCell();
        break;
    }
}

QMdiSubWindow* RandomUser::someForm() {
    // Battle is drawn 55 times in 100 and units 45.
    return random_.percent(55) ? program_.battle : program_.units;
}

// --- the child windows ---

// Gets a child window in front, in its normal or maximized state, the way a person would.
bool RandomUser::bringForward(QMdiSubWindow* form, QPoint pointOfInterest, QWidget* within) {
    // Nothing to do when the point can already be clicked on a window that is not minimized.
    if (!form->isMinimized() && clickable(within, pointOfInterest))
        return true;
    if (!form->isMinimized() && random_.percent(50)) {
        // A click on its title bar brings it to the front.
        log_.add(QStringLiteral("click the title bar of %1").arg(form->objectName()));
        // A third of the width and half the top margin lands on the title bar, left of its
        // buttons.
        clickAt(form, QPoint(form->width() / 3, form->contentsMargins().top() / 2));
        settle();
        if (clickable(within, pointOfInterest))
            return true;
    }
    // Falls back to the program's menu, which itself requires the window to end up active,
    // restored and at the top left.
    menuCommand(form);
    settle();
    return clickable(within, pointOfInterest);
}

void RandomUser::menuCommand(QMdiSubWindow* form) {
    QAction* entry = program_.menuEntryOf(form);
    log_.add(QStringLiteral("menu %1").arg(entry->text()));
    QMenuBar* bar = program_.menuBar;
    QMenu* menu = program_.menu;
    // The menu may already be open, left so by an earlier action; clicking the bar again would
    // close it.
    if (!menu->isVisible()) {
        clickAt(bar, bar->actionGeometry(menu->menuAction()).center());
        settle();
    }
    if (!menu->isVisible())
        throw Broken{QStringLiteral("the menu did not drop down")};
    // Five times in 100 the open menu is abandoned with Escape, and no command is given.
    if (random_.percent(5)) {
        log_.add(QStringLiteral("Escape"));
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    clickAt(menu, menu->actionGeometry(entry).center());
    settle();
    // The command must close the menu and leave the window restored, at the origin and active;
    // otherwise the run fails with the window's state named.
    require(!menu->isVisible(), QStringLiteral("the menu stayed open"));
    require(!form->isMinimized() && form->pos() == QPoint(0, 0) &&
                program_.clientArea->activeSubWindow() == form,
            QStringLiteral("the menu command did not bring %1 to the top left (%2)")
                .arg(form->objectName(), stateName(form)));
}

// Clicks a button of a child window's title bar, getting the window in front first where
// the other one covers it. False when it could not be reached.
bool RandomUser::clickTitleBarButton(QMdiSubWindow* form, QStyle::SubControl control) {
    // A maximized child's buttons are in the main window's menu bar.
    if (form->isMaximized())
        return false;
    // The point is computed for the window's current state and geometry.
    QPoint place = titleBarButton(form, control);
    // A minimized window is not brought forward, so its buttons are clicked wherever they lie.
    if (!clickable(form, place) && !form->isMinimized()) {
        bringForward(form, place, form);
        // If bringing it forward left it maximized, its buttons have moved into the menu bar, so
        // no click is attempted.
        if (form->isMaximized())
            return false;
        // Recomputed because bringing the window forward can move it or change its state.
        place = titleBarButton(form, control);
    }
    return clickAt(form, place);
}

bool RandomUser::pickFromSystemMenu(QMdiSubWindow* form, const QString& entry) {
    QAction* action = systemMenuEntry(form, entry);
    // False when the entry is missing or disabled, so callers can log the window as out of reach
    // or try nothing further.
    if (!action || !action->isEnabled())
        return false;
    // Triggers the entry directly instead of opening the system menu.
    action->trigger();
    return true;
}

void RandomUser::windowCommand() {
    QMdiSubWindow* form = someForm();
    const QString name = form->objectName();
    // Drawn apart from the command: close uses all three values, minimize and maximize only tell 0
    // from the rest, and restore uses 0 and 1.
    const int how = random_.below(3); // title bar button, system menu, keys
    // Close weighs 35, minimize 30, restore 25 and maximize 10.
    switch (random_.weighted({35, 30, 25, 10})) {
    case 0: { // close: it only minimizes
        bool done = false;
        if (how == 0 && !form->isMinimized()) {
            log_.add(QStringLiteral("close button of %1 (%2)").arg(name, stateName(form)));
            // When the close button cannot be reached, the system menu's Close is tried instead.
            done = clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton) ||
                   pickFromSystemMenu(form, QStringLiteral("Close"));
        } else if (how == 2 && !form->isMinimized()) {
            const bool f4 = random_.percent(50);
            log_.add(QStringLiteral("%1 in %2").arg(f4 ? "Ctrl+F4" : "Ctrl+W", name));
            // The keys act on the active child, so the window is first activated by its title bar
            // or, when that click fails, by the menu.
            if (program_.clientArea->activeSubWindow() != form) {
                // The keys go to the active child: a click on its title bar makes it so.
                const QPoint title(form->width() / 3, form->contentsMargins().top() / 2);
                if (!clickAt(form, title))
                    menuCommand(form);
                settle();
            }
            QWidget* focus = QApplication::focusWidget();
            // Keys are sent only when focus lies inside this window; otherwise nothing is pressed
            // and done stays false.
            if (focus && (focus == form || form->isAncestorOf(focus))) {
                QTest::keyClick(focus, f4 ? Qt::Key_F4 : Qt::Key_W, Qt::ControlModifier);
                done = true;
            }
        } else {
            log_.add(QStringLiteral("system menu Close of %1 (%2)").arg(name, stateName(form)));
            done = pickFromSystemMenu(form, QStringLiteral("Close"));
        }
        settle();
        if (!done) {
            log_.add(QStringLiteral("out of reach"));
            return;
        }
        // Whatever the route, closing must leave the window minimized and still shown.
        require(form->isMinimized() && form->isVisible(),
                QStringLiteral("closing %1 left it %2").arg(name, stateName(form)));
        break;
    }
    case 1: // minimize
        if (form->isMinimized()) {
            log_.add(QStringLiteral("%1 is minimized already").arg(name));
            return;
        }
        // Only the value 0 tries the title bar button; both other values go to the system menu.
        if (how == 0) {
            log_.add(QStringLiteral("minimize button of %1").arg(name));
            if (!clickTitleBarButton(form, QStyle::SC_TitleBarMinButton))
                pickFromSystemMenu(form, QStringLiteral("Minimize"));
        } else {
            log_.add(QStringLiteral("system menu Minimize of %1").arg(name));
            pickFromSystemMenu(form, QStringLiteral("Minimize"));
        }
        break;
    case 2: // restore
        // A minimized window with 0 uses its restore button; 1, or any maximized window, uses the
        // system menu; the rest use the program's menu, which restores the window to the top left.
        if (form->isMinimized() && how == 0) {
            log_.add(QStringLiteral("restore button of minimized %1").arg(name));
            if (!clickTitleBarButton(form, QStyle::SC_TitleBarNormalButton))
                pickFromSystemMenu(form, QStringLiteral("Restore"));
        } else if (how == 1 || form->isMaximized()) {
            log_.add(QStringLiteral("system menu Restore of %1 (%2)").arg(name, stateName(form)));
            pickFromSystemMenu(form, QStringLiteral("Restore"));
        } else {
            menuCommand(form);
        }
        break;
    default: // maximize
        log_.add(QStringLiteral("maximize %1 (%2)").arg(name, stateName(form)));
        // With a value other than 0 the button is skipped by short-circuit; with 0 the system menu
        // is used only when the button is out of reach.
        if (how != 0 || !clickTitleBarButton(form, QStyle::SC_TitleBarMaxButton))
            pickFromSystemMenu(form, QStringLiteral("Maximize"));
        break;
    }
}

// --- keys and buttons ---

void RandomUser::looseKey() {
    // Built once; Backtab is paired with Shift, as the keyboard sends it.
    static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_PageUp, Qt::NoModifier},    {Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},        {Qt::Key_Down, Qt::AltModifier},
        {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_End, Qt::ControlModifier},  {Qt::Key_Tab, Qt::ControlModifier},
    };
    const auto& [key, modifiers] = random_.pick(keys);
    // May be null when no widget would take the key, which the log names as "nobody".
    QWidget* target = keyTarget();
    log_.add(QStringLiteral("key %1 to %2")
                 .arg(QKeySequence(key | modifiers).toString(),
                      target ? target->objectName() + QLatin1Char('/') +
                                   QString::fromLatin1(target->metaObject()->className())
                             : QStringLiteral("nobody")));
    pressKey(key, modifiers);
}

void RandomUser::pressButton(bool calculate) {
    QPushButton* button = calculate ? program_.calc : program_.reset;
    const QPoint centre = button->rect().center();
    // The button sits on the battle window, so that window is brought forward until the button's
    // centre can be clicked.
    if (!bringForward(program_.battle, centre, button)) {
        log_.add(QStringLiteral("%1 out of reach").arg(button->text()));
        return;
    }
    log_.add(button->text());
    const table::MemTable& sheet = *program_.sheet;
    // The results before the press let the invariants judge the calculation against what stood
    // before it.
    const Results before = resultsOf(sheet);
    const qsizetype boxesBefore = boxes_.size();
    clickAt(button, centre);
    settle();
    // The boxes appended since the press are those the press brought up.
    const QStringList shown = boxes_.mid(boxesBefore);
    if (calculate)
        invariants_.checkCalculation(before, shown);
    else
        invariants_.checkReset(shown);
}

void RandomUser::finishOpenDialog() {
    for (QMdiSubWindow* form : {program_.units, program_.battle}) {
        grid::FilterController* filter = program_.gridOf(form)->filter();
        grid::CustomFilterDialog* dialog = filter->dialog();
        if (!dialog || !dialog->isVisible())
            continue;
        // With no filter list the column defaults to 0; the column decides whether the dialog is
        // filled with numbers or text.
        const int column = filter->list() ? filter->list()->column() : 0;
        log_.add(QStringLiteral("the custom filter dialog of %1").arg(form->objectName()));
        fillCustomDialog(dialog, program_.viewOf(form)->tableModel()->isNumeric(column));
        settle();
        // The dialog must be gone or hidden once filled, or the next action would find the window
        // blocked.
        require(!filter->dialog() || !filter->dialog()->isVisible(),
                QStringLiteral("the custom filter dialog stayed open"));
    }
}

} // namespace randomuse
