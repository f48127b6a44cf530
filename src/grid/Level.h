#pragma once

#include <QObject>

namespace grid {

class TableView;

// A level of a grid: what the grid shows at one depth of its data. Our grids have one level,
// and it shows one table view.
class Level : public QObject {
    Q_OBJECT
public:
    explicit Level(TableView& view, QObject* parent = nullptr);

    TableView* view() const { return view_; }

private:
    TableView* view_;
};

} // namespace grid
