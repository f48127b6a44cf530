/*
 * Gives screen readers one accessible child for each model cell of a TableView. A Cell keeps a
 * persistent model index and answers Qt's accessibility queries (text, screen rect, state) from
 * the model's roles and the view's selection model. Its place among the table's children comes
 * from childIndex, which is the same numbering the view uses when it announces its current cell
 * and selection. Its one action toggles selection. Whole-row or whole-column behaviour goes
 * through the table's accessible table interface, and single-item behaviour goes straight to the
 * selection model.
 */
#include "TablePart.h"

#include "application/Guard.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace grid::accessible {

namespace {

class Cell final : public TablePart,
                   public QAccessibleTableCellInterface,
                   public QAccessibleActionInterface {
public:
    // index_ is a QPersistentModelIndex, so the model keeps it on the same cell as rows and
    // columns are inserted or removed, and turns it invalid when the cell itself goes.
    Cell(TableView* view, const QModelIndex& index)
        : TablePart(view)
        , index_(index) {}

    // Example: in a model with 3 columns, row 0 column 0 gives (0+1)*(3+1)+0+1 = 5, which comes
    // after the corner and the three column headers. The result is -1 once the model or the cell
    // is gone.
    int indexInTable() const override {
        const QAbstractItemModel* m = model();
        return m && index_.isValid() ? childIndex(*m, index_.row(), index_.column()) : -1;
    }
    // The cell goes with its row and column wherever they move.
    bool follow(const QAccessibleTableModelChangeEvent&) override { return index_.isValid(); }

    // A cell stays valid only while the view, its model and the persistent index all still exist.
    bool isValid() const override { return view_ && view_->model() && index_.isValid(); }

    // Hands out the table-cell and action facets of this same object; any other interface type
    // gets null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A cell reads as the text it shows.
    QString text(QAccessible::Text t) const override {
        // A removed cell has no text of either kind.
        if (!index_.isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // A non-empty AccessibleTextRole wins; otherwise the reader hears the display text.
            const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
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
        // visualRect is in viewport coordinates, so it is shifted by the viewport's global origin
        // to reach screen coordinates. A null rect, as for an index the view does not lay out, is
        // returned untranslated so it stays null.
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
        // The cell counts as invisible when its screen rect misses the view's whole widget area,
        // for example when it is scrolled out of sight.
        const QRect viewArea(view_->mapToGlobal(QPoint(0, 0)), view_->size());
        s.invisible = !viewArea.intersects(rect());
        const QItemSelectionModel* selection = view_->selectionModel();
        s.selected = selection->isSelected(index_);
        s.focused = selection->currentIndex() == index_;
        const QVariant check = index_.data(Qt::CheckStateRole);
        // The check state is compared as an integer with Qt::Checked, so a partially checked cell
        // is not reported as checked.
        s.checked = check.toInt() == Qt::Checked;
        const Qt::ItemFlags flags = index_.flags();
        // A cell is checkable only where the flag is set and the model also supplies a check
        // state.
        s.checkable = (flags & Qt::ItemIsUserCheckable) && check.isValid();
        // Only selectable cells take focus and report the view's selection mode.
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
        // This is the same test as state().selected, but it gives false once the view is gone.
        return view_ && view_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // Row -1 is the line of column headers, so this asks for the header over the cell's
        // column.
        return headerCell(-1, index_.column());
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return headerCell(index_.row(), -1);
    }
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override { return index_.row(); }
    // Every cell spans exactly one row and one column here.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The view's own accessible interface, or null once the view is gone.
    QAccessibleInterface* table() const override { return accessibleOf(view_); }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {toggleAction()}; }
    // Any other action name, or a cell that is no longer valid, is ignored.
    void doAction(const QString& name) override {
        if (name != toggleAction() || !isValid())
            return;
        application::guarded([this] {
            if (isSelected())
                unselect();
            else
                select();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Looks the header up among the table's children by the childIndex numbering. The list is
    // empty when the table, model or cell is gone, or when the table returns no child there.
    QList<QAccessibleInterface*> headerCell(int row, int column) const {
        QAccessibleInterface* t = table();
        const QAbstractItemModel* m = model();
        if (!t || !m || !index_.isValid())
            return {};
        QAccessibleInterface* header = t->child(childIndex(*m, row, column));
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    // Whole rows or columns where the view selects those; otherwise this cell, alone unless the
    // view selects many.
    void select() {
        const QAbstractItemView::SelectionMode mode = view_->selectionMode();
        // With NoSelection the selection is left as it is.
        if (mode == QAbstractItemView::NoSelection)
            return;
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
        // In single selection the old selection is cleared first, so only this cell ends up
        // selected.
        if (mode == QAbstractItemView::SingleSelection)
            view_->clearSelection();
        view_->selectionModel()->select(index_, QItemSelectionModel::Select);
    }

    void unselect() {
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
        // Example: in SingleSelection with only this cell selected, the count is 1, so it stays
        // selected.
        if (!many && view_->selectionModel()->selectedIndexes().size() <= 1)
            return;
        view_->selectionModel()->select(index_, QItemSelectionModel::Deselect);
    }

    QPersistentModelIndex index_;
};

} // namespace

// Builds a Cell behind the TablePart interface; nothing in this file deletes it.
TablePart* makeCell(TableView* view, const QModelIndex& index) {
    return new Cell(view, index);
}

} // namespace grid::accessible
