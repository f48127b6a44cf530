/*
 * Gives the table view a table accessible whose children form a grid one row and one column larger
 * than the model's. The corner is at index 0, column headers run along the first row, row headers
 * down the first column, and cells fill the rest. Children are built on first request by the
 * TablePart factories, registered with Qt and cached by index in children_. Model change events
 * renumber or drop them, and the destructor unregisters them all. Focus and selection answers come
 * from the view and its selection model, and indexOfChild places the open cell's editor at its
 * cell's index. Requests to select a row or column are checked against the view's selection mode
 * and behaviour before the selection is touched.
 */
#include "Accessibles.h"
#include "TablePart.h"

#include "application/Guard.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace grid::accessible {

namespace {

// Keeps nothing but the view, through QAccessibleObject, and the cache of child ids. Every count
// and index is read from the view's model at the moment of asking.
class TableAccessible final : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit TableAccessible(TableView* view)
        : QAccessibleObject(view) {}

    // Cached parts are registered with Qt, so they are deleted here through QAccessible when the
    // table accessible goes.
    ~TableAccessible() override { forgetChildren(); }

    TableView* view() const { return static_cast<TableView*>(object()); }

    // Valid as long as the view object exists.
    bool isValid() const override { return view() != nullptr; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the table interface is offered here.
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* parent() const override {
        TableView* v = view();
        if (!v)
            return nullptr;
        // A top-level view reports the application object as its parent.
        return v->parent() ? accessibleOf(v->parent()) : accessibleOf(qApp);
    }

    int childCount() const override {
        const QAbstractItemModel* m = model();
        // One extra row holds the column headers and one extra column the row headers: a model of
        // 3 rows and 4 columns gives 4 x 5 = 20 children.
        return m ? (m->rowCount() + 1) * (m->columnCount() + 1) : 0;
    }

    // Past the last row, a place in the column of row headers still gets a header, one that is
    // not valid, as in Qt's table; readers may ask one past the end.
    QAccessibleInterface* child(int index) const override {
        const QAbstractItemModel* m = model();
        if (!m || index < 0)
            return nullptr;
        // A cached part is returned by its registered id, so the same object answers each time for
        // one index.
        if (const auto known = children_.constFind(index); known != children_.constEnd())
            return QAccessible::accessibleInterface(*known);
        const int columns = m->columnCount() + 1;
        // Decoding reverses that layout. With 4 model columns, columns is 5, and index 12 gives
        // row 12/5-1 = 1 and column 12%5-1 = 1, the cell at (1, 1). Index 0 gives (-1, -1), the
        // corner.
        const int row = index / columns - 1;
        const int column = index % columns - 1;
        TablePart* part = nullptr;
        if (row < 0 && column < 0) {
            part = makeCorner(view());
        } else if (row < 0) {
            part = makeHeaderCell(view(), Qt::Horizontal, column);
        } else if (column < 0) {
            part = makeHeaderCell(view(), Qt::Vertical, row);
        } else {
            const QModelIndex cell = m->index(row, column, view()->rootIndex());
            // A cell place past the last row or column yields null, and nothing is cached for it.
            if (!cell.isValid())
                return nullptr;
            part = makeCell(view(), cell);
        }
        // The registered id is cached, not the pointer, and each later request looks it up through
        // QAccessible again.
        children_.insert(index, QAccessible::registerAccessibleInterface(part));
        return part;
    }

    // The open cell's editor answers for its cell.
    int indexOfChild(const QAccessibleInterface* iface) const override {
        const QAbstractItemModel* m = model();
        if (!iface || !m)
            return -1;
        // A part of another view's table is not a child here.
        if (const auto* part = dynamic_cast<const TablePart*>(iface))
            return part->view() == view() ? part->indexInTable() : -1;
        // Anything that is not a part is taken as a possible open-cell editor and gets its cell's
        // index; any other object gets -1.
        const QModelIndex open = openCellOf(view(), iface->object());
        return open.isValid() ? childIndex(*m, open.row(), open.column()) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const TableView* v = view();
        if (!v || !v->model())
            return nullptr;
        // The screen point is mapped into the viewport, where indexAt works; a point on a header
        // or outside the cells gives null.
        const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(childIndex(*v->model(), index.row(), index.column()))
                               : nullptr;
    }

    // While a cell is open its editor has the keyboard, and stands for the cell.
    QAccessibleInterface* focusChild() const override {
        const TableView* v = view();
        if (!v)
            return nullptr;
        // While openCell reports an editor, focus goes to the editor rather than to the cell's
        // part.
        if (QLineEdit* editor = v->openCell().editor())
            return accessibleOf(editor);
        const QModelIndex current = v->currentIndex();
        // Otherwise focus is the current cell's child, or null with no current index.
        return current.isValid() ? child(childIndex(*v->model(), current.row(), current.column()))
                                 : nullptr;
    }

    // The description is the view's, every other text its name.
    QString text(QAccessible::Text t) const override {
        const TableView* v = view();
        if (!v)
            return {};
        return t == QAccessible::Description ? v->accessibleDescription() : v->accessibleName();
    }

    QRect rect() const override {
        const TableView* v = view();
        // A hidden view reports an empty rectangle.
        if (!v || !v->isVisible())
            return {};
        return {v->mapToGlobal(QPoint(0, 0)), v->size()};
    }

    QAccessible::Role role() const override { return QAccessible::Table; }

    QAccessible::State state() const override {
        QAccessible::State s;
        const TableView* v = view();
        if (!v)
            return s;
        // The state carries only visibility, focusability, focus and enabled flags.
        s.invisible = !v->isVisible();
        s.focusable = v->focusPolicy() != Qt::NoFocus;
        s.focused = v->hasFocus();
        s.disabled = !v->isEnabled();
        return s;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int column) const override {
        const QAbstractItemModel* m = model();
        // Coordinates outside the model give null here rather than a header place.
        if (!m || !m->index(row, column, view()->rootIndex()).isValid())
            return nullptr;
        return child(childIndex(*m, row, column));
    }

    int selectedCellCount() const override {
        // Counts the indexes the selection model lists, so one selected row of 5 columns counts as
        // 5 cells.
        return isValid() ? static_cast<int>(selection()->selectedIndexes().size()) : 0;
    }

    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (!isValid())
            return cells;
        for (const QModelIndex& index : selection()->selectedIndexes())
            if (QAccessibleInterface* cell =
                    child(childIndex(*model(), index.row(), index.column())))
                cells.append(cell);
        return cells;
    }

    QString columnDescription(int column) const override {
        const QAbstractItemModel* m = model();
        // Descriptions are the model's header text in the display role.
        return m ? m->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override {
        const QAbstractItemModel* m = model();
        return m ? m->headerData(row, Qt::Vertical).toString() : QString();
    }

    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override {
        const QAbstractItemModel* m = model();
        return m ? m->columnCount() : 0;
    }
    int rowCount() const override {
        const QAbstractItemModel* m = model();
        return m ? m->rowCount() : 0;
    }

    // The selection model lists only fully selected columns and rows, so a partly selected line is
    // not reported.
    QList<int> selectedColumns() const override {
        QList<int> columns;
        if (isValid())
            for (const QModelIndex& index : selection()->selectedColumns())
                columns.append(index.column());
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (isValid())
            for (const QModelIndex& index : selection()->selectedRows())
                rows.append(index.row());
        return rows;
    }

    bool isColumnSelected(int column) const override {
        return isValid() && selection()->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override {
        return isValid() && selection()->isRowSelected(row, view()->rootIndex());
    }

    bool selectRow(int row) override { return selectLine(Qt::Vertical, row, true); }
    bool selectColumn(int column) override { return selectLine(Qt::Horizontal, column, true); }
    bool unselectRow(int row) override { return selectLine(Qt::Vertical, row, false); }
    bool unselectColumn(int column) override { return selectLine(Qt::Horizontal, column, false); }

    // Qt's view tells about rows and columns it gained or lost, and about a new model or a new
    // order of rows: children keep up with the first and are forgotten on the second.
    void modelChange(QAccessibleTableModelChangeEvent* change) override {
        using Change = QAccessibleTableModelChangeEvent;
        switch (change->modelChangeType()) {
        case Change::ModelReset:
            forgetChildren();
            break;
        case Change::RowsInserted:
        case Change::RowsRemoved:
        case Change::ColumnsInserted:
        case Change::ColumnsRemoved:
            renumberChildren(*change);
            break;
        // Changed data moves no child, so the cache stays as it is.
        case Change::DataChanged:
            break;
        }
    }

private:
    QAbstractItemModel* model() const {
        const TableView* v = view();
        return v ? v->model() : nullptr;
    }
    QItemSelectionModel* selection() const { return view()->selectionModel(); }

    void forgetChildren() {
        // std::as_const keeps the QHash from detaching while it is iterated.
        for (const QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
        children_.clear();
    }

    void renumberChildren(const QAccessibleTableModelChangeEvent& change) {
        QHash<int, QAccessible::Id> renumbered;
        // Each cached part follows the change itself and is re-keyed by the index it then reports,
        // so a later child(index) finds it in its new place.
        for (const QAccessible::Id id : std::as_const(children_)) {
            auto* part = static_cast<TablePart*>(QAccessible::accessibleInterface(id));
            if (part && part->follow(change)) {
                const int index = part->indexInTable();
                // A part that cannot follow, falls outside the table or lands on an index another
                // part already took is deleted; on a clash the first part keeps the index.
                if (index >= 0 && !renumbered.contains(index)) {
                    renumbered.insert(index, id);
                    continue;
                }
            }
            QAccessible::deleteAccessibleInterface(id);
        }
        children_ = renumbered;
    }

    // Selects or unselects a whole row (vertical) or column (horizontal), as far as the view's
    // selection mode lets the user do it; false where it does not.
    bool selectLine(Qt::Orientation orientation, int line, bool select) {
        TableView* v = view();
        if (!v || !v->model() || !v->selectionModel())
            return false;
        // Vertical means a row. start is the line's first cell: (line, 0) for a row, (0, line) for
        // a column.
        const bool rows = orientation == Qt::Vertical;
        const QModelIndex start = rows ? v->model()->index(line, 0, v->rootIndex())
                                       : v->model()->index(0, line, v->rootIndex());
        // A line outside the model can be neither selected nor unselected.
        if (!start.isValid())
            return false;
        bool done = false;
        // done is set only when the lambda finishes, so it stays false otherwise.
        application::guarded(
            [&] { done = select ? addLine(rows, line, start) : removeLine(rows, line, start); });
        return done;
    }

    bool addLine(bool rows, int line, const QModelIndex& start) {
        TableView* v = view();
        // across is the behaviour that selects whole lines at right angles to the one asked for: a
        // view that selects only whole columns cannot select a row.
        const auto across = rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
        const auto along = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
        if (v->selectionBehavior() == across)
            return false;
        switch (v->selectionMode()) {
        case QAbstractItemView::NoSelection:
            return false;
        case QAbstractItemView::SingleSelection:
            // One cell at a time: only a line of one cell, or whole lines, can be selected.
            if (v->selectionBehavior() != along && (rows ? columnCount() : rowCount()) > 1)
                return false;
            // The previous selection is cleared first, so at most one line stays selected.
            v->clearSelection();
            break;
        case QAbstractItemView::ContiguousSelection:
            // A contiguous selection is kept only when a neighbouring line is already selected;
            // otherwise it starts over. With rows 2 and 3 selected, selecting row 4 keeps them,
            // and selecting row 7 clears them.
            if (!lineSelected(rows, line - 1) && !lineSelected(rows, line + 1))
                v->clearSelection();
            break;
        // Multi and extended selection simply add the line.
        default:
            break;
        }
        // The Rows or Columns flag widens the start cell to its whole line.
        selection()->select(start, QItemSelectionModel::Select | lineFlag(rows));
        return true;
    }

    bool removeLine(bool rows, int line, const QModelIndex& start) {
        TableView* v = view();
        // By default only the asked line is unselected.
        QItemSelection lines(start, start);
        const int selectedLines = rows ? selectedRowCount() : selectedColumnCount();
        switch (v->selectionMode()) {
        case QAbstractItemView::SingleSelection:
            // Once something is selected the user cannot unselect everything.
            if (selectedLines == 1)
                return false;
            break;
        case QAbstractItemView::ContiguousSelection: {
            // Unselecting the only selected line is refused here too, as in single selection.
            if (selectedLines == 1)
                return false;
            // A line in the middle of the selection takes the lines after it along.
            if ((line == 0 || lineSelected(rows, line - 1)) && lineSelected(rows, line + 1)) {
                const int last = (rows ? rowCount() : columnCount()) - 1;
                const QModelIndex end = rows ? v->model()->index(last, 0, v->rootIndex())
                                             : v->model()->index(0, last, v->rootIndex());
                lines = QItemSelection(start, end);
            }
            break;
        }
        default:
            break;
        }
        selection()->select(lines, QItemSelectionModel::Deselect | lineFlag(rows));
        return true;
    }

    bool lineSelected(bool rows, int line) const {
        return rows ? selection()->isRowSelected(line, view()->rootIndex())
                    : selection()->isColumnSelected(line, view()->rootIndex());
    }
    static QItemSelectionModel::SelectionFlag lineFlag(bool rows) {
        return rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
    }

    // Child ids keyed by table index; mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> children_;
};

} // namespace

QAccessibleInterface* makeTableAccessible(TableView* view) {
    return new TableAccessible(view);
}

} // namespace grid::accessible
