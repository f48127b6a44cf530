#pragma once

class QLineEdit;
class QModelIndex;
class QWidget;

namespace grid {

// What the cell delegate tells the owner of an open cell about its editor: the owner, not Qt's
// commit path, decides when an open cell's text goes to its field and whether the editor closes.
class EditorHost {
public:
    enum class EditorKey {
        Confirm,         // Enter: hand the text over, stay on the cell
        ConfirmNext,     // Tab: hand the text over, go to the next cell of the row
        ConfirmPrevious, // Shift+Tab: hand the text over, go to the previous cell of the row
        Abandon,         // Escape: close the editor, the field keeps its value
    };

    virtual void editorOpened(QLineEdit* editor, const QModelIndex& index) = 0;
    // Qt asks to put the cell's text into the editor: when it opens, and again whenever the
    // cell's value changes while it is open.
    virtual void loadEditor(QLineEdit* editor, const QModelIndex& index) = 0;
    // The user changed the editor's text.
    virtual void editorEdited(QLineEdit* editor) = 0;
    // An input method's composition in the editor ended, committed or cancelled.
    virtual void editorCompositionEnded(QLineEdit* editor) = 0;
    virtual void editorKey(QLineEdit* editor, EditorKey key) = 0;

protected:
    // Virtual only so that an owner deleting its concrete host (OpenCell) is not warned about.
    virtual ~EditorHost() = default;
};

} // namespace grid
