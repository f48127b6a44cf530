#pragma once

#include <QLabel>

namespace grid {

class TableView;

// What a grid shows over its rows while it has none to show: "<No data to display>", as a label
// that a screen reader can read, not only as paint. It covers the whole area of the rows, and
// while the grid has the keyboard it draws the style's focus frame round it, since no current
// cell is there to show where the keyboard is.
class NoDataText : public QLabel {
    Q_OBJECT
public:
    NoDataText(TableView& view, QWidget* parent);

    // Over the view's rows, its text half a row down from their top.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableView& view_;
};

} // namespace grid
