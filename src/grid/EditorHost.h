#pragma once

class QModelIndex;
class QWidget;

namespace grid {

// What the cell delegate tells the view about the editor of a cell: the view, not Qt's commit
// path, decides when an open cell's text goes to its field and whether the editor closes.
class EditorHost {
public:
    enum class EditorKey {
        Confirm,         // Enter: hand the text over, stay on the cell
        ConfirmNext,     // Tab: hand the text over, go to the next cell of the row
        ConfirmPrevious, // Shift+Tab: hand the text over, go to the previous cell of the row
        Abandon,         // Escape: close the editor, the field keeps its value
    };

    virtual void editorOpened(QWidget* editor, const QModelIndex& index) = 0;
    // The user changed the editor's text.
    virtual void editorEdited(QWidget* editor) = 0;
    virtual void editorKey(QWidget* editor, EditorKey key) = 0;
    // Whether a row of the view (not of the table) is the view's current row.
    virtual bool isCurrentRow(int viewRow) const = 0;

protected:
    ~EditorHost() = default;
};

} // namespace grid
