#pragma once

#include <QHeaderView>

namespace grid {

// The column headers of a table view: captions that sort on a click (again for descending),
// move by dragging and resize with the mouse, never below the minimum column width. It opens
// with no sort column, so the rows show in stored order until the user sorts.
class ColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColumnHeader(QWidget* parent = nullptr);
};

} // namespace grid
