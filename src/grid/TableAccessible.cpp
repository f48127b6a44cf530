/*
 * Gives screen readers the grid's table in the form Qt's accessibility expects: accessibleFactory
 * makes a table interface for each TableView, an editable text for each CellEditor and a widget
 * interface for each Grid. The table numbers its children with childIndex. It makes its corner,
 * header and cell parts only when one is asked for, and keeps their registered ids in children_ by
 * number. Qt's table change events renumber or delete these parts, and a reset deletes them all.
 * An open cell's editor answers for its cell: the table's focus child and indexOfChild give the
 * editor, and the editor reports the table as its parent, with the cell's row and column.
 */
#include "TableAccessible.h"

#include "CellEditor.h"
#include "Grid.h"
#include "OpenCell.h"
#include "TableView.h"

#include "application/Guard.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

namespace grid {
namespace {

// Where a child stands among the table's children: the corner, the column headers left to right,
// then each row's header followed by its cells. Row -1 is the line of column headers, column -1
// the column of row headers; columns count in the model's order. The view announces its current
// cell and its selection by these numbers, so the two must never disagree.
int childIndex(const QAbstractItemModel& model, int row, int column) {
    // With 3 columns the corner is 0, the column headers are 1 to 3, row 0's header is 4 and its
    // first cell is 5; cell (1, 2) is 2 * 4 + 2 + 1 = 11.
    return (row + 1) * (model.columnCount() + 1) + column + 1;
}

QAccessibleInterface* accessibleOf(QObject* object) {
    // A null object has no interface, and Qt is not asked for one.
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The cell an editor stands for: the view's open cell while the editor is the open one.
QModelIndex openCellOf(const TableView* view, const QObject* editor) {
    // Any other editor, or one whose view is gone, stands for no cell.
    if (!view || !editor || view->openEditor() != editor)
        return {};
    return view->openCell().index();
}

// A child of the table: no object of its own and no children.
class TablePart : public QAccessibleInterface {
public:
    explicit TablePart(TableView* view)
        : view_(view) {}

    TableView* view() const { return view_; }
    // The place among the table's children, or -1 where the part has none any more.
    virtual int indexInTable() const = 0;
    // Keeps up with rows or columns the view inserted or removed: false when the part went with
    // them.
    virtual bool follow(const QAccessibleTableModelChangeEvent& change) = 0;

    QObject* object() const override { return nullptr; }
    // Every part's parent is the view's table interface, which is null once the view is gone.
    QAccessibleInterface* parent() const override { return accessibleOf(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QAbstractItemModel* model() const { return view_ ? view_->model() : nullptr; }

    // The pointer turns null when the view is destroyed, so a part a reader still holds can tell
    // that its view is gone.
    QPointer<TableView> view_;
};

// The button where the headers meet, which the grid keeps disabled: an empty pane to a reader.
class Corner final : public TablePart {
public:
    using TablePart::TablePart;

    // The corner is always the table's first child.
    int indexInTable() const override { return 0; }
    // Qt's table makes a new corner whenever rows or columns go; so does this one.
    bool follow(const QAccessibleTableModelChangeEvent& change) override {
        using Change = QAccessibleTableModelChangeEvent;
        // Returning false has renumberChildren delete the corner; the next child(0) makes a new
        // one.
        return change.modelChangeType() != Change::RowsRemoved &&
               change.modelChangeType() != Change::ColumnsRemoved;
    }
    bool isValid() const override { return true; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override { return {}; }
};

// A column header (horizontal) or a row header (vertical) for one section, in the model's
// numbering; the section moves as lines are inserted or removed before it.
class HeaderCell final : public TablePart {
public:
    HeaderCell(TableView* view, Qt::Orientation orientation, int section)
        : TablePart(view)
        , orientation_(orientation)
        , section_(section) {}

    int indexInTable() const override {
        const QAbstractItemModel* m = model();
        if (!m)
            return -1;
        // A column header sits in row -1 of the table's numbering, a row header in column -1.
        return orientation_ == Qt::Horizontal ? childIndex(*m, -1, section_)
                                              : childIndex(*m, section_, -1);
    }

    bool follow(const QAccessibleTableModelChangeEvent& change) override {
        using Change = QAccessibleTableModelChangeEvent;
        const bool rows = orientation_ == Qt::Vertical;
        const int first = rows ? change.firstRow() : change.firstColumn();
        const int last = rows ? change.lastRow() : change.lastColumn();
        switch (change.modelChangeType()) {
        case Change::RowsInserted:
        case Change::ColumnsInserted:
            // Only lines along the header's own orientation move it: a row header at 5 becomes 7
            // when rows 2 to 3 are inserted, and inserted columns leave it at 5.
            if (rows == (change.modelChangeType() == Change::RowsInserted) && section_ >= first)
                section_ += last - first + 1;
            return true;
        case Change::RowsRemoved:
        case Change::ColumnsRemoved:
            // As in Qt's table, headers across the removed lines are made anew.
            if (rows != (change.modelChangeType() == Change::RowsRemoved))
                return false;
            // Lines removed before the section move it back, so removing rows 2 to 3 takes 7 to 5;
            // a section among the removed lines is deleted.
            if (section_ > last)
                section_ -= last - first + 1;
            else if (section_ >= first)
                return false;
            return true;
        default:
            return true;
        }
    }

    bool isValid() const override {
        const QAbstractItemModel* m = model();
        // A header past the model's last row or column, such as child() may make, is not valid.
        return m && section_ >= 0 &&
               section_ < (orientation_ == Qt::Horizontal ? m->columnCount() : m->rowCount());
    }

    QString text(QAccessible::Text t) const override {
        const QAbstractItemModel* m = model();
        if (!m)
            return {};
        switch (t) {
        case QAccessible::Name: {
            // The model's accessible header text comes first (for a row, its spoken state); a
            // header without one reads its display text.
            const QString spoken =
                m->headerData(section_, orientation_, Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m->headerData(section_, orientation_).toString() : spoken;
        }
        case QAccessible::Description:
            return m->headerData(section_, orientation_, Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    // The section as the header lays it out, whatever the header's scrolling.
    QRect rect() const override {
        const QHeaderView* h = header();
        if (!h)
            return {};
        const QPoint origin = h->mapToGlobal(QPoint(0, 0));
        const int position = h->sectionPosition(section_);
        const int size = h->sectionSize(section_);
        return orientation_ == Qt::Horizontal
                   ? QRect(origin.x() + position, origin.y(), size, h->height())
                   : QRect(origin.x(), origin.y() + position, h->width(), size);
    }

    QAccessible::Role role() const override {
        return orientation_ == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (const QHeaderView* h = header()) {
            // The header's state is the header widget's; a view that is gone leaves every flag
            // clear.
            s.invisible = !h->isVisible();
            s.disabled = !h->isEnabled();
        }
        return s;
    }

private:
    QHeaderView* header() const {
        if (!view_)
            return nullptr;
        return orientation_ == Qt::Horizontal ? view_->horizontalHeader() : view_->verticalHeader();
    }

    Qt::Orientation orientation_;
    int section_;
};

// A cell of the view's model, held by persistent index so that it follows its row and column. Its
// texts and state read the model and the view when asked, and its one action toggles its selection
// within the view's selection rules.
class Cell final : public TablePart,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    Cell(TableView* view, const QModelIndex& index)
        : TablePart(view)
        , index_(index) {}

    int indexInTable() const override {
        const QAbstractItemModel* m = model();
        // A cell whose row or column was removed has an invalid index and no place, so
        // renumberChildren deletes it.
        return m && index_.isValid() ? childIndex(*m, index_.row(), index_.column()) : -1;
    }
    // The cell goes with its row and column wherever they move.
    bool follow(const QAccessibleTableModelChangeEvent&) override { return index_.isValid(); }

    bool isValid() const override { return view_ && view_->model() && index_.isValid(); }

    // Besides the base interface, a cell offers the table cell and action interfaces, and no
    // others.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A cell reads as the text it shows.
    QString text(QAccessible::Text t) const override {
        if (!index_.isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
            // The accessible text wins when the model gives one; otherwise the display text is
            // used.
            return spoken.isEmpty() ? index_.data(Qt::DisplayRole).toString() : spoken;
        }
        case QAccessible::Description:
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!view_)
            return {};
        // The rect is in viewport coordinates; a null one, for a cell the view shows nowhere such
        // as one in a hidden column, stays null rather than being placed at the viewport's corner.
        QRect r = view_->visualRect(index_);
        if (r.isNull())
            return r;
        return r.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    // The view's current cell is the focused one, whether or not the view has the keyboard.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!view_)
            return s;
        // A cell is invisible when it lies wholly outside the view on screen, for instance when it
        // is scrolled away.
        const QRect viewArea(view_->mapToGlobal(QPoint(0, 0)), view_->size());
        s.invisible = !viewArea.intersects(rect());
        const QItemSelectionModel* selection = view_->selectionModel();
        // Selected and focused both come from the view's selection model; focused means the cell
        // is its current index.
        s.selected = selection->isSelected(index_);
        s.focused = selection->currentIndex() == index_;
        const QVariant check = index_.data(Qt::CheckStateRole);
        s.checked = check.toInt() == Qt::Checked;
        const Qt::ItemFlags flags = index_.flags();
        // Checkable only where the flag is set and the model also gives a check state.
        s.checkable = (flags & Qt::ItemIsUserCheckable) && check.isValid();
        // Only a selectable cell is selectable or focusable; whether many can be selected follows
        // the view's selection mode.
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return s;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return view_ && view_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return headerCell(-1, index_.column());
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return headerCell(index_.row(), -1);
    }
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override { return index_.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return accessibleOf(view_); }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override {
        // Another action name, or a cell whose view, model or index has gone, does nothing.
        if (name != toggleAction() || !isValid())
            return;
        application::guarded([this] {
            // The action toggles: a selected cell is unselected and any other is selected.
            if (isSelected())
                unselect();
            else
                select();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Row -1 asks for the cell's column header and column -1 for its row header, both as numbered
    // by childIndex.
    QList<QAccessibleInterface*> headerCell(int row, int column) const {
        QAccessibleInterface* t = table();
        const QAbstractItemModel* m = model();
        if (!t || !m || !index_.isValid())
            return {};
        // The table's own child() finds or makes the header, so a reader gets the same header
        // object the table gives.
        QAccessibleInterface* header = t->child(childIndex(*m, row, column));
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    // Whole rows or columns where the view selects those; otherwise this cell, alone unless the
    // view selects many.
    void select() {
        const QAbstractItemView::SelectionMode mode = view_->selectionMode();
        // A view that selects nothing ignores the action.
        if (mode == QAbstractItemView::NoSelection)
            return;
        // Where the view selects whole rows or columns, the table's selectRow or selectColumn
        // applies the mode's rules to the line.
        QAccessibleTableInterface* t = table()->tableInterface();
        switch (view_->selectionBehavior()) {
        case QAbstractItemView::SelectRows:
            t->selectRow(index_.row());
            return;
        case QAbstractItemView::SelectColumns:
            t->selectColumn(index_.column());
            return;
        case QAbstractItemView::SelectItems:
            break;
        }
        // In single selection the selection is cleared first, so this cell ends up the only one
        // selected.
        if (mode == QAbstractItemView::SingleSelection)
            view_->clearSelection();
        view_->selectionModel()->select(index_, QItemSelectionModel::Select);
    }

    void unselect() {
        // Unselecting splits the same way as select: whole lines go through the table, otherwise
        // just this cell.
        const QAbstractItemView::SelectionMode mode = view_->selectionMode();
        QAccessibleTableInterface* t = table()->tableInterface();
        switch (view_->selectionBehavior()) {
        case QAbstractItemView::SelectRows:
            t->unselectRow(index_.row());
            return;
        case QAbstractItemView::SelectColumns:
            t->unselectColumn(index_.column());
            return;
        case QAbstractItemView::SelectItems:
            break;
        }
        // Only where many cells can be selected can the user take away the last one.
        const bool many = mode == QAbstractItemView::MultiSelection ||
                          mode == QAbstractItemView::ExtendedSelection;
        // Outside multi and extended selection the last selected cell stays: with this cell the
        // only one, nothing changes.
        if (!many && view_->selectionModel()->selectedIndexes().size() <= 1)
            return;
        view_->selectionModel()->select(index_, QItemSelectionModel::Deselect);
    }

    QPersistentModelIndex index_;
};

// The accessible of a TableView: it makes and owns its child parts through registered ids and
// answers for them by number.
class TableAccessible final : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit TableAccessible(TableView* view)
        : QAccessibleObject(view) {}

    // Every part made for the table is deleted with it, so none outlives the numbering it stood
    // in.
    ~TableAccessible() override { forgetChildren(); }

    // The object is the view the factory passed in; isValid checks that it is still there.
    TableView* view() const { return static_cast<TableView*>(object()); }

    bool isValid() const override { return view() != nullptr; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* parent() const override {
        TableView* v = view();
        if (!v)
            return nullptr;
        // A view with no parent sits under the application's interface.
        return v->parent() ? accessibleOf(v->parent()) : accessibleOf(qApp);
    }

    int childCount() const override {
        const QAbstractItemModel* m = model();
        // 4 rows and 3 columns make (4 + 1) * (3 + 1) = 20 children, the headers and the corner
        // included.
        return m ? (m->rowCount() + 1) * (m->columnCount() + 1) : 0;
    }

    // Past the last row, a place in the column of row headers still gets a header, one that is
    // not valid, as in Qt's table; readers may ask one past the end.
    QAccessibleInterface* child(int index) const override {
        const QAbstractItemModel* m = model();
        if (!m || index < 0)
            return nullptr;
        // A part made already is returned by its id, so a reader meets the same object each time
        // it asks.
        if (const auto known = children_.constFind(index); known != children_.constEnd())
            return QAccessible::accessibleInterface(*known);
        const int columns = m->columnCount() + 1;
        // With 3 columns, index 11 is row 11 / 4 - 1 = 1 and column 11 % 4 - 1 = 2; index 4 is row
        // 0's header.
        const int row = index / columns - 1;
        const int column = index % columns - 1;
        TablePart* part = nullptr;
        if (row < 0 && column < 0) {
            part = new Corner(view());
        } else if (row < 0) {
            part = new HeaderCell(view(), Qt::Horizontal, column);
        } else if (column < 0) {
            part = new HeaderCell(view(), Qt::Vertical, row);
        } else {
            const QModelIndex cell = m->index(row, column, view()->rootIndex());
            // A cell outside the model gets no part, and nothing is registered for it.
            if (!cell.isValid())
                return nullptr;
            part = new Cell(view(), cell);
        }
        // Registering gives the part the id that children_ keeps and Qt finds it by; the table
        // deletes the part by that id.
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
        // Any other interface is a child only as the open cell's editor, at its cell's place.
        const QModelIndex open = openCellOf(view(), iface->object());
        return open.isValid() ? childIndex(*m, open.row(), open.column()) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const TableView* v = view();
        if (!v || !v->model())
            return nullptr;
        // The screen point is taken into viewport coordinates; a point over no cell has no child.
        const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(childIndex(*v->model(), index.row(), index.column()))
                               : nullptr;
    }

    // While a cell is open its editor has the keyboard, and stands for the cell.
    QAccessibleInterface* focusChild() const override {
        const TableView* v = view();
        if (!v)
            return nullptr;
        if (QLineEdit* editor = v->openEditor())
            return accessibleOf(editor);
        const QModelIndex current = v->currentIndex();
        // With no open cell, the focus child is the view's current cell, whether or not the view
        // has the keyboard.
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
        // A hidden view has an empty rect.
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
        // Only a cell under the view's root index has an interface here; headers are not counted
        // as cells.
        if (!m || !m->index(row, column, view()->rootIndex()).isValid())
            return nullptr;
        return child(childIndex(*m, row, column));
    }

    int selectedCellCount() const override {
        // Each selected cell counts, so one selected row of 3 columns counts 3.
        return isValid() ? static_cast<int>(selection()->selectedIndexes().size()) : 0;
    }

    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (!isValid())
            return cells;
        // Each selected cell is made a child if it is not one yet.
        for (const QModelIndex& index : selection()->selectedIndexes())
            if (QAccessibleInterface* cell =
                    child(childIndex(*model(), index.row(), index.column())))
                cells.append(cell);
        return cells;
    }

    QString columnDescription(int column) const override {
        const QAbstractItemModel* m = model();
        // A column's description is its header's display text, and a row's is likewise its
        // header's.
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

    QList<int> selectedColumns() const override {
        QList<int> columns;
        // Only columns in which every row is selected count, as QItemSelectionModel reports them;
        // rows are counted likewise below.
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

    // Row and column selection go through selectLine, which keeps to the view's selection mode.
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
            // A new model or a new order of rows leaves no number meaning what it did, so every
            // part is deleted; child() makes them again when asked.
            forgetChildren();
            break;
        case Change::RowsInserted:
        case Change::RowsRemoved:
        case Change::ColumnsInserted:
        case Change::ColumnsRemoved:
            renumberChildren(*change);
            break;
        // Parts read the model when asked, so changed data needs nothing here.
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
        // Deleting an id deletes the part registered under it.
        for (const QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
        children_.clear();
    }

    // Rebuilds the map from number to id after rows or columns were inserted or removed, moving
    // each part to its new number or deleting it.
    void renumberChildren(const QAccessibleTableModelChangeEvent& change) {
        QHash<int, QAccessible::Id> renumbered;
        for (const QAccessible::Id id : std::as_const(children_)) {
            // Each registered child is a TablePart, the only kind child() registers.
            auto* part = static_cast<TablePart*>(QAccessible::accessibleInterface(id));
            if (part && part->follow(change)) {
                const int index = part->indexInTable();
                // A part that went with its lines, lost its place or lands on a number already
                // taken is deleted. With 3 columns, cell (2, 0) is 13; when 2 rows are inserted
                // above it, its index moves to row 4 and it becomes 21.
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
        const bool rows = orientation == Qt::Vertical;
        const QModelIndex start = rows ? v->model()->index(line, 0, v->rootIndex())
                                       : v->model()->index(0, line, v->rootIndex());
        // A line outside the model cannot be selected.
        if (!start.isValid())
            return false;
        bool done = false;
        // done stays false unless the change runs to its end.
        application::guarded(
            [&] { done = select ? addLine(rows, line, start) : removeLine(rows, line, start); });
        return done;
    }

    bool addLine(bool rows, int line, const QModelIndex& start) {
        TableView* v = view();
        // A row cannot be selected where the view selects columns, nor a column where it selects
        // rows.
        const auto across = rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
        const auto along = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
        if (v->selectionBehavior() == across)
            return false;
        switch (v->selectionMode()) {
        case QAbstractItemView::NoSelection:
            return false;
        // In single selection of items with 3 columns, a row is 3 cells and cannot be selected;
        // with 1 column it can.
        case QAbstractItemView::SingleSelection:
            // One cell at a time: only a line of one cell, or whole lines, can be selected.
            if (v->selectionBehavior() != along && (rows ? columnCount() : rowCount()) > 1)
                return false;
            v->clearSelection();
            break;
        case QAbstractItemView::ContiguousSelection:
            // A line next to a selected line extends the selection; anywhere else it starts a new
            // one.
            if (!lineSelected(rows, line - 1) && !lineSelected(rows, line + 1))
                v->clearSelection();
            break;
        default:
            break;
        }
        // The Rows or Columns flag widens the first cell to its whole line.
        selection()->select(start, QItemSelectionModel::Select | lineFlag(rows));
        return true;
    }

    bool removeLine(bool rows, int line, const QModelIndex& start) {
        TableView* v = view();
        // By default only the line asked for is unselected.
        QItemSelection lines(start, start);
        // How many whole lines are selected decides whether the last one may be unselected.
        const int selectedLines = rows ? selectedRowCount() : selectedColumnCount();
        switch (v->selectionMode()) {
        case QAbstractItemView::SingleSelection:
            // Once something is selected the user cannot unselect everything.
            if (selectedLines == 1)
                return false;
            break;
        case QAbstractItemView::ContiguousSelection: {
            // In contiguous mode the last selected line also stays.
            if (selectedLines == 1)
                return false;
            // A line in the middle of the selection takes the lines after it along.
            if ((line == 0 || lineSelected(rows, line - 1)) && lineSelected(rows, line + 1)) {
                // With rows 2 to 6 selected, unselecting row 4 unselects rows 4 to the last row,
                // which leaves 2 and 3.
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

    // child() is const yet makes parts, so the map is mutable; its keys are child numbers and its
    // values registration ids.
    mutable QHash<int, QAccessible::Id> children_;
};

// The editor of an open cell: the line edit it is, placed in the table as the cell it edits.
class EditorAccessible final : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface,
                               public QAccessibleTableCellInterface {
public:
    // The base class reads the line edit as editable text; the methods below add its text, its
    // selection and the cell it edits.
    explicit EditorAccessible(CellEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}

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

    QAccessibleInterface* parent() const override {
        // The table is the parent, whatever widget holds the editor; outside a view, the widget's
        // own parent applies.
        if (TableView* v = view())
            return accessibleOf(v);
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QModelIndex open = cell();
            // An accessible name set on the editor wins; otherwise the open cell reads as its
            // column's caption.
            if (!open.isValid() || !editor()->accessibleName().isEmpty())
                return QAccessibleWidget::text(t);
            return open.model()->headerData(open.column(), Qt::Horizontal).toString();
        }
        case QAccessible::Value:
            // Text is given only in normal echo mode; hidden entry reads as empty.
            return editor()->echoMode() == QLineEdit::Normal ? editor()->text() : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Read-only and editable exclude each other, following the line edit.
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
        // A line edit has at most one selection; no selection, or a later index, gives offsets 0
        // and 0.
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
        // Offsets become a start and a length: 2 and 5 select 3 characters from position 2.
        if (selectionIndex == 0)
            editor()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return editor()->cursorPosition(); }
    void setCursorPosition(int position) override { editor()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // A reversed range or hidden text gives nothing.
        if (startOffset > endOffset || editor()->echoMode() != QLineEdit::Normal)
            return {};
        return editor()->text().mid(startOffset, endOffset - startOffset);
    }
    // -2 stands for the text cursor's position.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (!readable(startOffset, endOffset))
            return {};
        // Offset -2 is turned into the cursor's position before the base class finds the run.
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
    int characterCount() const override { return static_cast<int>(editor()->text().size()); }
    QRect characterRect(int offset) const override {
        // An offset outside the text has no rect.
        if (offset < 0 || offset >= characterCount())
            return {};
        const QRect r = editor()->characterRect(offset);
        // The character rect is local to the line edit, so its corner is mapped to the screen.
        return {editor()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = editor()->mapFromGlobal(point);
        // A point outside the editor gives -1.
        return editor()->rect().contains(local) ? editor()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The line edit scrolls to keep its cursor shown, so moving the cursor to the end and then
        // to the start brings the start into view last.
        editor()->setCursorPosition(endIndex);
        editor()->setCursorPosition(startIndex);
    }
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
            editor()->setSelection(startOffset, endOffset - startOffset);
            // The range is selected and then deleted through the line edit's own editing.
            editor()->del();
        });
    }
    void insertText(int offset, const QString& text) override {
        edit([&] {
            editor()->setCursorPosition(offset);
            editor()->insert(text);
        });
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit([&] {
            // Replacing selects the range and inserts over it, so an empty range only inserts.
            editor()->setSelection(startOffset, endOffset - startOffset);
            editor()->insert(text);
        });
    }

    // QAccessibleTableCellInterface: the open cell's.
    bool isSelected() const override {
        const QModelIndex open = cell();
        return open.isValid() && view()->selectionModel()->isSelected(open);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return headerCell(false); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return headerCell(true); }
    int columnIndex() const override { return cell().column(); }
    int rowIndex() const override { return cell().row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return accessibleOf(view()); }

private:
    // The widget is a CellEditor, the only class the factory builds this interface for.
    CellEditor* editor() const { return static_cast<CellEditor*>(widget()); }

    TableView* view() const {
        // The first TableView among the editor's widget ancestors is its view; outside one, null.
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
        const int index = rowHeader ? childIndex(*open.model(), open.row(), -1)
                                    : childIndex(*open.model(), -1, open.column());
        QAccessibleInterface* header = t->child(index);
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    // Text is readable only in normal echo mode; otherwise both offsets are set to -1.
    bool readable(int* startOffset, int* endOffset) const {
        if (editor()->echoMode() == QLineEdit::Normal)
            return true;
        *startOffset = *endOffset = -1;
        return false;
    }
    int caret(int offset) const { return offset == -2 ? editor()->cursorPosition() : offset; }

    template <typename Change> void edit(Change change) {
        // A read-only editor is left unchanged.
        if (editor()->isReadOnly())
            return;
        // The change runs through application::guarded, as the table's selection changes do.
        application::guarded(change);
    }
};

// The grid control, as Qt shows any widget, with the editor of an open cell as its last child
// while there is one. A reader that walks the tree without going into tables (their cells are
// many) still comes upon the object that has the keyboard focus; the editor's parent stays the
// table, where the editor stands in its cell's place.
class GridAccessible final : public QAccessibleWidget {
public:
    explicit GridAccessible(Grid* grid)
        : QAccessibleWidget(grid) {}

    int childCount() const override {
        // The editor is counted one past the widget's own children.
        return QAccessibleWidget::childCount() + (openEditor() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        QLineEdit* editor = openEditor();
        // That index, one past the widget's own children, is the editor.
        if (editor && index == QAccessibleWidget::childCount())
            return accessibleOf(editor);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        QLineEdit* editor = openEditor();
        // The editor's number is the one child() gives it.
        if (editor && child && child->object() == editor)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QLineEdit* openEditor() const {
        // The widget is a Grid, the only class the factory builds this interface for.
        const TableView* view = static_cast<Grid*>(widget())->view();
        return view ? view->openEditor() : nullptr;
    }
};

} // namespace

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // Qt asks the factory with each class name up an object's class chain, so subclasses of these
    // classes match at their base's name.
    if (className == QLatin1String(TableView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<TableView*>(object))
            return new TableAccessible(view);
    } else if (className == QLatin1String(CellEditor::staticMetaObject.className())) {
        if (auto* editor = qobject_cast<CellEditor*>(object))
            return new EditorAccessible(editor);
    } else if (className == QLatin1String(Grid::staticMetaObject.className())) {
        if (auto* grid = qobject_cast<Grid*>(object))
            return new GridAccessible(grid);
    }
    // Anything else is left to Qt's other factories and its own interfaces.
    return nullptr;
}

void installAccessibleFactory() {
    // The static's initialiser runs once, so further calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    // The flag exists only to run the initialiser.
    Q_UNUSED(installed);
}

} // namespace grid
