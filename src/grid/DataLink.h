#pragma once

#include "table/TableObserver.h"

namespace grid {

// What shows the table of a data source (the table view) hears the table's notifications through
// the data source, and is told when there is no table to show any more.
class DataLink : public table::TableObserver {
public:
    // The data source or its table is going away: forget both. Never throws.
    virtual void unbound() {}
};

} // namespace grid
