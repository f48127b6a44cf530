#pragma once

#include "grid/OpenCell.h"
#include "grid/TableView.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>

namespace grid::accessible {

// Where a child stands among the table's children: the corner, the column headers left to right,
// then each row's header followed by its cells. Row -1 is the line of column headers, column -1
// the column of row headers; columns count in the model's order. The view announces its current
// cell and its selection by these numbers, so the two must never disagree.
inline int childIndex(const QAbstractItemModel& model, int row, int column) {
    return (row + 1) * (model.columnCount() + 1) + column + 1;
}

inline QAccessibleInterface* accessibleOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The cell an editor stands for: the view's open cell while the editor is the open one.
inline QModelIndex openCellOf(const TableView* view, const QObject* editor) {
    if (!view || !editor || view->openCell().editor() != editor)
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
    QAccessibleInterface* parent() const override { return accessibleOf(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QAbstractItemModel* model() const { return view_ ? view_->model() : nullptr; }

    QPointer<TableView> view_;
};

// The children of a table besides its cells: the corner, and the column and row headers.
TablePart* makeCorner(TableView* view);
TablePart* makeHeaderCell(TableView* view, Qt::Orientation orientation, int section);
// A cell of the table, by the view's model index.
TablePart* makeCell(TableView* view, const QModelIndex& index);

} // namespace grid::accessible
