#pragma once

class QAccessibleInterface;

namespace grid {
class CellEditor;
class Grid;
class TableView;
} // namespace grid

namespace grid::accessible {

// The accessibles the grid puts in place of Qt's (AccessibleFactory.h says why).
QAccessibleInterface* makeTableAccessible(TableView* view);
QAccessibleInterface* makeEditorAccessible(CellEditor* editor);
QAccessibleInterface* makeGridAccessible(Grid* grid);

} // namespace grid::accessible
