#pragma once

#include <QLineEdit>

namespace grid {

// The line editor of an open cell. It is a class of its own so that a screen reader meets it as
// the cell it edits, inside the table, rather than as a loose line edit (AccessibleFactory.h),
// and so that it knows what an input method is composing in it.
//
// A composition (the underlined text of a dead key, a compose sequence or an input method with
// candidates) is not yet the user's text: only its commit edits the cell (userEdited). A
// composition cancelled without a commit leaves the text as it was before it began, though the
// line editor took away the selected text when it began.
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

signals:
    // The user changed the text: typed, deleted, pasted, or an input method committed.
    void userEdited();
    // An input method's composition ended, committed or cancelled.
    void compositionEnded();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    struct Before {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };

    bool composing_ = false;
    // Set while an input method event that commits nothing is handled: the line editor reports
    // the selection it removes as an edit, which it is not yet.
    bool onlyComposing_ = false;
    Before before_;
};

} // namespace grid
