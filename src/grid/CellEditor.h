#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace grid {

// The line editor of an open cell. It is a class of its own so that a screen reader meets it as
// the cell it edits, inside the table, rather than as a loose line edit (AccessibleFactory.h),
// so that it knows what an input method is composing in it, and so that text reaching it any
// way is taken as typed.
//
// A composition (the underlined text of a dead key, a compose sequence or an input method with
// candidates) is not yet the user's text: only its commit edits the cell (userEdited). A
// composition cancelled without a commit leaves the text as it was before it began, though the
// line editor took away the selected text when it began.
//
// A text field's editor has its rule as validator (TextFieldRule), which every change of the text
// passes. What the editor can see coming (its own paste, an input method's commit) it cleans by
// that rule before inserting it, so that the insertion stays one step to undo and a composition
// going on is left alone.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditor(const QString& text, QWidget* parent = nullptr);

    // Where the text cursor would stand before the character at a position of the text, in the
    // editor's own coordinates: as tall as the cursor and as wide as the character (zero at the
    // end of the text).
    QRect characterRect(int position) const;

    // An input method is composing text in the editor.
    bool composing() const { return composing_; }
    // Drops the composition, in the input method as well as on the screen (Escape).
    void cancelComposition();
    // Ends a composition by committing what it shows, as the input method commits it when the
    // keyboard moves: the text handed over is the text the user sees (Enter, Tab).
    void commitComposition();

    // Inserts the clipboard's text (or the X11 selection's) at the cursor, in place of the
    // selected text, as typed.
    void pasteFrom(QClipboard::Mode mode) noexcept;

signals:
    // The user changed the text: typed, deleted, pasted, or an input method committed.
    void userEdited();
    // An input method's composition ended, committed or cancelled.
    void compositionEnded();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void keepCursorOutOfPairs(const QInputMethodEvent& event);
    struct Before {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };

    // Whether the editor holds a text field's value, whose text follows a name's rule.
    bool holdsName() const;
    // The characters of a text arriving at the cursor as this editor's field takes them; its
    // size is the validator's to keep.
    QString asTyped(const QString& arriving) const;

    bool composing_ = false;
    // What the composition shows.
    QString preedit_;
    // Set while an input method event is handled: the line editor reports the selection a
    // composition removes as an edit, which it is not yet, and does not report a composition
    // ended by deleting text around it, which is one; the event is judged as a whole instead.
    bool inInputMethod_ = false;
    Before before_;
};

} // namespace grid
