#pragma once

#include <QObject>
#include <QWidget>

namespace grid {

class FilterBar;
class FilterController;
class Navigator;
class NoDataText;
class TableView;

// A level of a grid: what the grid shows at one depth of its data. Our grids have one level,
// and it shows one table view.
class Level : public QObject {
    Q_OBJECT
public:
    Level(TableView& view, QObject* parent)
        : QObject(parent)
        , view_(&view) {}

    TableView* view() const { return view_; }

private:
    TableView* view_;
};

// The grid control: one level with its data-bound table view (row indicator, column headers,
// rows) and the navigator under the rows. A window declares the columns on view() and binds it
// to its data source; the pieces are named Grid, GridLV and GridTV (and the columns
// GridTVColumn1, 2, …), and a window may rename them.
//
// Each column header has a filter drop-down (Alt+Down in the rows drops down the current
// column's); the filter bar between the rows and the navigator shows the active filter. When no row
// is shown the data area says "<No data to display>" (NoDataText.h).
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    Level* level() const { return level_; }
    TableView* view() const { return view_; }
    Navigator* navigator() const { return navigator_; }
    FilterController* filter() const { return filter_; }
    FilterBar* filterBar() const { return filterBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeEmptyText();

    TableView* view_;
    Level* level_;
    Navigator* navigator_;
    FilterBar* filterBar_;
    FilterController* filter_;
    NoDataText* emptyText_;
};

} // namespace grid
