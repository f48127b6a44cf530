#pragma once

namespace grid {

// Gives the grid's own widgets the roles a screen reader announces them by: the navigator is a
// tool bar, the filter bar a panel, a filter list a window. Qt would give each only the role of a
// plain widget. Installing it again does nothing.
void installAccessibleRoles();

} // namespace grid
