/*
 * Presents the open cell's line-edit editor to assistive technology as a table cell. It reports
 * the editable-text role and offers the text, editable-text and table-cell interfaces. It names
 * the table view as its parent and takes its name and description from the column and row headers.
 * The view is found by walking up the editor's parent widgets and the cell through openCellOf, so
 * every cell answer follows whichever cell is open when asked. Edits made through the interface go
 * through edit(), which turns them down on a read-only editor.
 */
#include "Accessibles.h"
#include "TablePart.h"

#include "grid/CellEditor.h"
#include "grid/TableModel.h"

#include "application/Guard.h"

#include <QAccessibleWidget>
#include <QItemSelectionModel>

namespace grid::accessible {

namespace {

// The editor of an open cell: the line edit it is, placed in the table as the cell it edits.
class EditorAccessible final : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface,
                               public QAccessibleTableCellInterface {
public:
    explicit EditorAccessible(CellEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}

    // All three extra interfaces are this same object, reached by casting; every other interface
    // type is answered by the widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // The table is reported as the parent, not the viewport the editor sits in, so that parent and
    // table agree. With no enclosing TableView, the widget's own parent is used.
    QAccessibleInterface* parent() const override {
        if (TableView* v = view())
            return accessibleOf(v);
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QModelIndex open = cell();
            // An accessible name set on the editor wins. Otherwise the horizontal header text of
            // the open cell's column names it; a cell open in column 2 is named by headerData(2,
            // Horizontal).
            if (!open.isValid() || !editor()->accessibleName().isEmpty())
                return QAccessibleWidget::text(t);
            return open.model()->headerData(open.column(), Qt::Horizontal).toString();
        }
        case QAccessible::Value:
            // In any echo mode other than Normal the value is empty, so hidden text is not read
            // out.
            return editor()->echoMode() == QLineEdit::Normal ? editor()->text() : QString();
        case QAccessible::Description: {
            // The name is the cell's column; the description names its row.
            const QModelIndex open = cell();
            // As with the name, a description set on the editor wins; otherwise the row header's
            // RowNameRole text describes the row.
            if (!open.isValid() || !editor()->accessibleDescription().isEmpty())
                return QAccessibleWidget::text(t);
            const QString row = open.model()
                                    ->headerData(open.row(), Qt::Vertical, TableModel::RowNameRole)
                                    .toString();
            // With no row name, the fallback counts from one: a cell in model row 0 is described
            // as "Row 1".
            return row.isEmpty() ? QStringLiteral("Row %1").arg(open.row() + 1) : row;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // readOnly and editable exclude each other here; selectableText is set either way.
        if (editor()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = true;
        if (editor()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so only index 0 can report offsets. Any other
        // index, or no selected text, leaves both offsets at 0.
        if (selectionIndex != 0 || !editor()->hasSelectedText())
            return;
        *startOffset = editor()->selectionStart();
        *endOffset = editor()->selectionEnd();
    }
    int selectionCount() const override { return editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            editor()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // The line edit takes a start and a length, hence end minus start: offsets 2 to 5 select
        // three characters.
        if (selectionIndex == 0)
            editor()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return editor()->cursorPosition(); }
    void setCursorPosition(int position) override { editor()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // Reversed offsets and hidden echo give empty text; mid clips offsets that run past the
        // end.
        if (startOffset > endOffset || editor()->echoMode() != QLineEdit::Normal)
            return {};
        return editor()->text().mid(startOffset, endOffset - startOffset);
    }
    // -2 stands for the text cursor's position.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        // For hidden text, readable sets both offsets to -1 and the answer is empty. Otherwise
        // caret turns -2 into the cursor position, and the base implementation splits the text at
        // the boundary.
        if (!readable(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(caret(offset), boundary, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (!readable(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(caret(offset), boundary, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (!readable(startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(caret(offset), boundary, startOffset,
                                                      endOffset);
    }
    // Counts UTF-16 code units of the text, the same units every offset here uses.
    int characterCount() const override { return static_cast<int>(editor()->text().size()); }
    QRect characterRect(int offset) const override {
        // Offsets outside the text get an empty rectangle. Otherwise the editor-local rectangle is
        // moved to screen coordinates and keeps its size.
        if (offset < 0 || offset >= characterCount())
            return {};
        const QRect r = editor()->characterRect(offset);
        return {editor()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = editor()->mapFromGlobal(point);
        // A point outside the editor's rectangle gives -1.
        return editor()->rect().contains(local) ? editor()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The cursor is placed at the end first and then at the start, so the line edit scrolls
        // toward both and stops with the start in view.
        editor()->setCursorPosition(endIndex);
        editor()->setCursorPosition(startIndex);
    }
    // The editor has no text attributes: the answer is an empty run at the offset itself.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // QAccessibleEditableTextInterface: changes count as the user's typing, so that the open cell
    // hands them over as it does what was typed.
    void deleteText(int startOffset, int endOffset) override {
        // An empty or reversed range deletes nothing.
        if (startOffset >= endOffset)
            return;
        edit([&] {
            // The range is selected first so that del removes exactly it; deleting 1 to 4 selects
            // three characters from offset 1.
            editor()->setSelection(startOffset, endOffset - startOffset);
            editor()->del();
        });
    }
    void insertText(int offset, const QString& text) override {
        edit([&] {
            // insert writes at the cursor, so the cursor is put at the offset first.
            editor()->setCursorPosition(offset);
            editor()->insert(text);
        });
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit([&] {
            // insert replaces the selection, so selecting the range first makes the replacement
            // one insert.
            editor()->setSelection(startOffset, endOffset - startOffset);
            editor()->insert(text);
        });
    }

    // QAccessibleTableCellInterface: the open cell's.
    bool isSelected() const override {
        const QModelIndex open = cell();
        // Follows the view's selection model, not the editor's text selection; with no open cell
        // the answer is false.
        return open.isValid() && view()->selectionModel()->isSelected(open);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return headerCell(false); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return headerCell(true); }
    // With no open cell, cell() is an invalid index, so both coordinates are -1.
    int columnIndex() const override { return cell().column(); }
    int rowIndex() const override { return cell().row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return accessibleOf(view()); }

private:
    CellEditor* editor() const { return static_cast<CellEditor*>(widget()); }

    // Walks up through the parent widgets, because the editor sits in the view's viewport rather
    // than directly in the view. Null when no ancestor is a TableView.
    TableView* view() const {
        for (QWidget* w = editor()->parentWidget(); w; w = w->parentWidget())
            if (auto* v = qobject_cast<TableView*>(w))
                return v;
        return nullptr;
    }

    QModelIndex cell() const { return openCellOf(view(), editor()); }

    QList<QAccessibleInterface*> headerCell(bool rowHeader) const {
        const QModelIndex open = cell();
        QAccessibleInterface* t = table();
        if (!open.isValid() || !t)
            return {};
        // A header has -1 in place of its missing coordinate: the row header of row r is asked as
        // (r, -1), the column header of column c as (-1, c).
        const int index = rowHeader ? childIndex(*open.model(), open.row(), -1)
                                    : childIndex(*open.model(), -1, open.column());
        QAccessibleInterface* header = t->child(index);
        // The list has one element, or none when the table gives no child at that index.
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    bool readable(int* startOffset, int* endOffset) const {
        if (editor()->echoMode() == QLineEdit::Normal)
            return true;
        *startOffset = *endOffset = -1;
        return false;
    }
    int caret(int offset) const { return offset == -2 ? editor()->cursorPosition() : offset; }

    template <typename Change> void edit(Change change) {
        // A read-only editor ignores every change request; any other change runs inside
        // application::guarded.
        if (editor()->isReadOnly())
            return;
        application::guarded(change);
    }
};

} // namespace

QAccessibleInterface* makeEditorAccessible(CellEditor* editor) {
    return new EditorAccessible(editor);
}

} // namespace grid::accessible
