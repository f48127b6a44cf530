#pragma once

#include "Random.h"

#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <cstdint>
#include <optional>

class QMdiSubWindow;
class QWidget;

namespace grid {
class CustomFilterDialog;
}

namespace randomuse {

class ActionLog;
class Invariants;
struct Program;

// A person using the program at random, with the mouse and the keyboard: typing every kind of
// text into both grids and confirming or abandoning it, the two buttons, the menu, the child
// windows' commands, sorting, filtering, the navigator and the row indicator, and the clipboard
// (copying a cell or every row, pasting blocks of every kind, by keys or the grid's menu, pasting
// into an open cell), and an input method (IBus or Wayland's text-input) committing, composing and
// deleting around the cursor wherever the keyboard is. What is
// out of reach is first brought forward as a person would (a click on a title bar, the menu). Every
// step is logged; a press of a button is checked at once, with what stood before it.
class RandomUser {
public:
    RandomUser(std::uint64_t seed, const Program& program, const QStringList& boxes, ActionLog& log,
               Invariants& invariants);

    // One action, of a kind drawn by weight.
    void act();
    // A custom filter dialog that came up (a loose Return on its list entry, say) is dealt with
    // before the next action, as a person would: it blocks the window.
    void finishOpenDialog();

    int textsTyped() const { return typed_; }
    int pastes() const { return pastes_; }
    int pastesRefused() const { return pastesRefused_; }
    int copies() const { return copies_; }
    int inputMethodEvents() const { return inputMethodEvents_; }
    int cellPastes() const { return cellPastes_; }

private:
    QMdiSubWindow* someForm();

    // The child windows (Actions.cpp).
    bool bringForward(QMdiSubWindow* form, QPoint pointOfInterest, QWidget* within);
    void menuCommand(QMdiSubWindow* form);
    bool clickTitleBarButton(QMdiSubWindow* form, QStyle::SubControl control);
    bool pickFromSystemMenu(QMdiSubWindow* form, const QString& entry);
    void windowCommand();
    void looseKey();
    void pressButton(bool calculate);

    // The grids (GridActions.cpp).
    std::optional<QPoint> reachCell(QMdiSubWindow* form, const QModelIndex& shown);
    QModelIndex someCell(QMdiSubWindow* form);
    QString cellName(QMdiSubWindow* form, const QModelIndex& shown) const;
    void typeIntoCell();
    bool typeInto(QMdiSubWindow* form, const QModelIndex& shown, const QString& text,
                  bool typeOver = false);
    QModelIndex shownCell(QMdiSubWindow* form, std::int32_t recId, int column) const;
    void enterValue(QMdiSubWindow* form, std::int32_t recId, int column, const QString& text);
    void typeCancellingSide();
    void typeBattle();
    void finishCell(QMdiSubWindow* form);
    // Enter, checked where it reaches an open cell on the table's current row: the field then
    // holds what the cell showed, or the cell keeps it after a refusal.
    void confirmCell();
    void sortColumn();
    void filterColumn();
    void fillCustomDialog(QPointer<grid::CustomFilterDialog> dialog, bool numeric);
    void clearFilterOf(QMdiSubWindow* form);
    void clearFilter();
    void navigate();
    void indicatorClick();

    // The clipboard (ClipboardActions.cpp).
    void clipboardAction();
    // Gets a cell current with no cell open, as a click does; false when out of reach.
    bool makeCurrent(QMdiSubWindow* form, const QModelIndex& shown);
    // Presses a clipboard command's keys in the grid, or chooses it from the grid's context
    // menu (a right click on the current cell, the menu key or Shift+F10); false when the menu
    // has it disabled.
    bool clipboardCommand(QMdiSubWindow* form, const QString& command, Qt::Key key,
                          Qt::KeyboardModifiers modifiers);
    void copyCell();
    void copyAllRows();
    void pasteBlock();

    // The input method, and pastes into an open cell (InputMethodActions.cpp).
    void inputMethodAction();
    void sendInputMethodEvent();
    void pasteIntoOpenCell();

    Random random_;
    const Program& program_;
    const QStringList& boxes_;
    ActionLog& log_;
    Invariants& invariants_;
    qsizetype boxesSeen_ = 0;
    int typed_ = 0;
    int pastes_ = 0;
    int pastesRefused_ = 0;
    int copies_ = 0;
    int inputMethodEvents_ = 0;
    int cellPastes_ = 0;
};

} // namespace randomuse
