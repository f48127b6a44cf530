#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QPoint;
class QWidget;

namespace grid {

class GridClipboard;
class TableView;

// The grid's context menu, so that the clipboard is within reach of the mouse: the clipboard's
// own actions ("Copy", "Copy All Rows" and "Paste", GridClipboard.h), each showing its keys and
// disabled where it would do nothing. A right click on a cell (which makes it current first),
// the menu key or Shift+F10 opens it while no cell is open; an open cell keeps its line editor's
// own menu.
class GridMenu : public QObject {
    Q_OBJECT
public:
    // Watches the view's events; owned by the view.
    GridMenu(TableView& view, GridClipboard& clipboard);

    // The menu while it is open, else null.
    QMenu* openMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QPoint& globalPosition);
    // Under the current cell, for the keyboard.
    QPoint currentCellPosition() const;

    TableView& view_;
    GridClipboard& clipboard_;
    QPointer<QWidget> rows_; // the view's viewport
    QPointer<QMenu> menu_;
};

} // namespace grid
