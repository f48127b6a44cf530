#pragma once

namespace table {

// Whatever shows a table (a grid) watches it through this interface. Rows are positions in the
// table's stored order. Notifications are only delivered while the table's observers are not
// suspended; resuming sends one tableChanged() instead of everything that was held back.
class TableObserver {
public:
    virtual ~TableObserver() = default;

    // Everything may have changed: the table was opened, closed, refilled, or observers resumed.
    virtual void tableChanged() {}
    // A row is about to take the place `row` (the rows from there on move down one), and has
    // taken it: the first while the table still has its rows as they were, the second once it
    // has the new one. Nothing else changes in between.
    virtual void rowAboutToBeInserted(int /*row*/) {}
    virtual void rowInserted(int /*row*/) {}
    // The row at `row` is about to go (the rows after it move up one), and has gone; likewise.
    virtual void rowAboutToBeRemoved(int /*row*/) {}
    virtual void rowRemoved(int /*row*/) {}
    // The values shown for the row changed: stored, set while editing, or dropped by a cancel.
    virtual void rowChanged(int /*row*/) {}
    virtual void currentChanged(int /*row*/) {}
    // Browse, edit or insert; or the pending edit was stored or dropped.
    virtual void stateChanged() {}

    // Asked before a post: hand over input the observer holds for the current row and has not
    // yet set (a value being typed), by setting its field. A refused value throws, and the post
    // does not happen.
    virtual void handOverPendingInput() {}

    // The table is being destroyed: forget it. Told even while the observers are suspended.
    virtual void tableDestroyed() {}
};

} // namespace table
