#pragma once

class QAccessibleInterface;
class QObject;
class QString;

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
// The navigator, the filter bar and a filter list by the roles they play; null for anything else.
QAccessibleInterface* roleAccessible(const QString& className, QObject* object);

} // namespace grid::accessible
