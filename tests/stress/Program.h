#pragma once

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QString;
class QWidget;

namespace grid {
class Grid;
class TableView;
} // namespace grid

namespace table {
class MemTable;
}

namespace randomuse {

// The parts of the running program that random use reaches, found by name once per run as a
// user-facing tool finds them.
struct Program {
    static Program find();

    grid::Grid* gridOf(QMdiSubWindow* form) const;
    grid::TableView* viewOf(QMdiSubWindow* form) const;
    QAction* menuEntryOf(QMdiSubWindow* form) const;

    QWidget* main;
    QMdiArea* clientArea;
    QMenuBar* menuBar;
    QMenu* menu;
    QMdiSubWindow* units;  // the unit types window
    QMdiSubWindow* battle; // the battle calculator
    QPushButton* calc;
    QPushButton* reset;
    table::MemTable* catalogue;
    table::MemTable* sheet;

private:
    grid::Grid* unitsGrid;
    grid::Grid* battleGrid;
    QAction* unitsEntry;
    QAction* battleEntry;
};

} // namespace randomuse
