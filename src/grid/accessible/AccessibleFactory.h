#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace grid {

// What a screen reader meets in a table view: the table, its corner, column and row headers and
// cells, exactly as Qt's own accessible for a table view shows them, and the editor of an open
// cell as that cell of that table. Qt's own table knows only its own children and loses the
// editor, a line edit in the view's viewport, as something apart from the table; here the
// editor's parent is the table, its name is the column's caption, and the table gives it the
// open cell's place among its children, from which a reader learns the row and the column.
//
// The cell object itself stays what it is while its cell is open: readers take a cell's name
// as its text, and the editor is the one that has the keyboard focus. Readers that walk the tree
// and leave tables aside find the editor as the last child of the grid control around the table.
//
// The grid's own widgets get the roles a screen reader announces them by, where Qt would give
// each only the role of a plain widget: the navigator is a tool bar, the filter bar a panel, a
// filter list a window.

// Puts the grid's accessibles in place of Qt's: the factory below and the roles. Called once as
// the program starts, before any grid is made; a second call does nothing.
void installGridAccessibles();

// The table, its parts, the open cell's editor and the grid control, by Qt's factory signature:
// tests remove and install it to compare with Qt's own table accessible.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object);

} // namespace grid
