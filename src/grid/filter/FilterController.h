#pragma once

#include "ColumnFilter.h"
#include "CustomFilterDialog.h"
#include "FilterList.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

namespace grid {

class ColumnHeader;
class FilterBar;
class FilterButton;
class TableView;

// The grid's row filter: a filter per column, set by the user through the drop-down button in
// the column's header (its list, or the custom dialog) and shown in words in the filter bar.
// The columns' filters combine: a row shows when it passes all of them. They judge the values
// shown, so a row leaves or enters the view as its values change.
//
// Filtering changes only what the view shows: never the table, its rows, their order or its
// current row. A filter that hides the table's current row leaves it current; the view keeps
// its current cell on a row it shows. The filters stay when the table is refilled, and while
// the grid is hidden.
//
// A cell still open when the user sets a filter is handed over first, as if the user had left
// it: the typed text is never dropped with a row the filter hides, and a refused text leaves the
// cell open and the filter as it was.
//
// Keys: Alt+Down in the grid drops down the list of the current column; in the list, the arrows
// move, Enter chooses, and Escape gives the keyboard back to the grid's current cell, as closing
// the custom dialog does. With a filter set, Tab goes from the rows to the filter bar's button,
// which Space presses. Nothing here needs the mouse.
class FilterController : public QObject {
    Q_OBJECT
public:
    FilterController(QWidget& grid, TableView& view, FilterBar& bar);
    ~FilterController() override;

    bool active() const { return !filters_.empty(); }
    // A column's filter, or null.
    const ColumnFilter* columnFilter(int column) const;
    // These hand an open cell over first; they give false, changing nothing, when its text is
    // refused.
    bool setColumnFilter(int column, const ColumnFilter& filter);
    bool clearColumnFilter(int column);
    bool clear();
    // The active filter in words, the columns in the order they were filtered, joined by AND.
    QString text() const;

    FilterButton* button(int column) const;
    // Null until a list was first dropped down.
    FilterList* list() const { return list_; }
    CustomFilterDialog* dialog() const { return dialog_; }
    // Drops down a column's list, or closes it if it is open.
    void openList(int column);
    void openCustomDialog(int column);

    // A column's distinct values that are not empty, in the order the grid sorts them.
    std::vector<QVariant> distinctValues(int column) const;
    // Whether a row, in the table's stored order, passes every column's filter. Never throws.
    bool accepts(int sourceRow) const noexcept;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Filters = std::vector<std::pair<int, ColumnFilter>>;

    bool apply(int column, const std::optional<ColumnFilter>& filter);
    void refilter();
    QString caption(int column) const;
    void syncButtons();
    void placeButtons();
    void updateButtons();
    void showColumn(int column);
    void onChosen(int column, FilterList::Entry entry, const QVariant& value);
    void onListClosed(bool restoreFocus);
    void giveKeyboardToGrid();

    QWidget& grid_;
    TableView& view_;
    ColumnHeader& header_;
    FilterBar& bar_;
    Filters filters_;
    std::vector<FilterButton*> buttons_;
    FilterList* list_ = nullptr;
    QPointer<CustomFilterDialog> dialog_;
};

} // namespace grid
