/*
 * Lets an owner-set gate veto moves of the current cell, and keeps the selection equal to that
 * cell: select ignores the range it is given and reselects the current cell alone.
 */
#include "CursorSelectionModel.h"

#include <utility>

namespace grid {

CursorSelectionModel::CursorSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}

void CursorSelectionModel::setGate(Gate gate) {
    gate_ = std::move(gate);
}

void CursorSelectionModel::setCurrentIndex(const QModelIndex& index, SelectionFlags command) {
    // The gate may store a row, and a sorted or filtered model may rearrange its rows under us.
    const QPersistentModelIndex target(index);
    if (gate_ && !gate_(target)) {
        // When the move is refused, the view's pending selection change is undone by reselecting
        // the unchanged current cell.
        select(QItemSelection(), QItemSelectionModel::Select);
        return;
    }
    // The target row vanished while the gate ran.
    if (index.isValid() && !target.isValid())
        return;
    QItemSelectionModel::setCurrentIndex(target, target.isValid() ? ClearAndSelect : command);
}

void CursorSelectionModel::select(const QItemSelection&, SelectionFlags command) {
    if (command == NoUpdate)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        if (hasSelection())
            QItemSelectionModel::select(QItemSelection(), Clear);
        return;
    }
    // The selection is already exactly the current cell, so no redundant selectionChanged is
    // emitted.
    if (isSelected(current) && selectedIndexes().size() == 1)
        return;
    QItemSelectionModel::select(QItemSelection(current, current), ClearAndSelect);
}

} // namespace grid
