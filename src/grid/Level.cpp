/*
 * Builds a level that only keeps a pointer to its table view.
 */
#include "Level.h"

#include "TableView.h"

namespace grid {

Level::Level(TableView& view, QObject* parent)
    : QObject(parent)
    , view_(&view) {}

} // namespace grid
