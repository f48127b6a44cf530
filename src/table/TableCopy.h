#pragma once

namespace table {

class MemTable;

// Copies every row of `source` into `target`, appending, RecId included where the target has
// a field of the same name and type. A target with no field besides RecId first gets one for
// every field of the source. The source is read from its first row to past its last (settling a
// pending edit without asking the observers for pending input); the observers of both tables are
// told once, at the end.
void copyTable(MemTable& source, MemTable& target);

} // namespace table
