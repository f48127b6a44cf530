#pragma once

#include "EditorHost.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <string>

class QEvent;
class QInputMethodEvent;
class QLineEdit;
class QWidget;

namespace grid {

class ProxyModel;
class TableModel;

// What the view does for the cell open in it.
class OpenCellHost {
public:
    // Closes an editor the way Qt's view closes one; the field keeps its value.
    virtual void releaseEditor(QWidget* editor) = 0;
    // Moves the current cell to the next (step 1) or previous (step -1) shown column of its row,
    // as the user's own move.
    virtual void moveAcross(int step) = 0;
    // The view itself has the keyboard, not the open cell's editor.
    virtual bool hasKeyboard() const = 0;

protected:
    ~OpenCellHost() = default;
};

// The cell of a table view that is open for editing, from the moment its editor opens until its
// text is handed over to the field or abandoned.
//
// The text reaches the field only through handOver: when the user confirms it (Enter, Tab), when
// the view moves away from the cell, or when the table asks for pending input before a post.
// A refused text throws; confirm then shows the refusal in the error box and keeps the editor
// open with that text selected, so the user can correct it or abandon it with Escape. Leaving the
// grid for another control or window neither confirms nor closes the cell.
class OpenCell : public EditorHost {
public:
    // The cell is one of the model's, shown through the proxy, in the host's view.
    OpenCell(TableModel& model, const ProxyModel& proxy, OpenCellHost& host);
    OpenCell(const OpenCell&) = delete;
    OpenCell& operator=(const OpenCell&) = delete;

    bool isOpen() const;
    // Null while no cell is open.
    QLineEdit* editor() const;
    // The open cell, in the view's (sorted and filtered) model.
    const QPersistentModelIndex& index() const { return index_; }

    // Sets the cell's field from the editor's text, a composition in it committed first, and
    // closes the editor. Throws a refusal,
    // leaving the editor open with the refused text. An editor whose text the user did not
    // change, or whose row is no longer the table's current row, closes without setting anything.
    void handOver();
    // handOver, with a refusal shown in the error box and the editor kept open, focused and its
    // text selected: false. True when no cell is open.
    bool confirm() noexcept;
    // Shows a refusal of the open cell's text that was caught already (a paste's), and keeps the
    // editor as confirm does after one.
    void showRefusal(const std::string& message) noexcept;
    // Closes the editor; the field keeps its value.
    void abandon() noexcept;
    // Gives the keyboard back to the editor (after the error box, or when the grid regains it).
    void refocus();
    // Replaces the editor's text as if the user had typed it.
    void typeText(const QString& text);
    // A key that reached the view while its cell is open belongs to the cell.
    void forwardKey(QEvent* event);
    // So does what an input method sends the view while the cell is open: it goes to the editor
    // as it is, without moving the keyboard. An input method commits whatever it composes when
    // the keyboard moves, into the widget losing it, before it forgets it: moving the keyboard
    // while one of its events is handled would bring the same commit back here without end.
    // Once a composition is over, the editor takes the keyboard from the view (in a later turn
    // of the event loop, not inside the input method's event).
    void forwardInputMethod(QInputMethodEvent* event);
    // An input method is composing text in the open cell.
    bool composing() const;

    // EditorHost
    void editorOpened(QLineEdit* editor, const QModelIndex& index) override;
    void loadEditor(QLineEdit* editor, const QModelIndex& index) override;
    void editorEdited(QLineEdit* editor) override;
    void editorCompositionEnded(QLineEdit* editor) override;
    void editorKey(QLineEdit* editor, EditorKey key) override;

private:
    void handOverAndMove(int step);
    // After a refusal: the editor stays open, focused, its text selected.
    void keepForCorrection();
    void takeKeyboardFromView();

    TableModel& model_;
    const ProxyModel& proxy_;
    OpenCellHost& host_;
    QPointer<QLineEdit> editor_;
    QPersistentModelIndex index_;
    // The editor holds its cell's text; Qt's later loads would throw away what the user typed.
    bool loaded_ = false;
    // The user changed the text since the editor opened.
    bool modified_ = false;
    // A key is being passed from the view to the editor, with the keyboard: one that the editor
    // does not take (F2) comes back to the view, and must stop there instead of going round
    // between the two. Input method events that the move of the keyboard causes go to the editor
    // as they come, without moving it again.
    bool forwarding_ = false;
};

} // namespace grid
