#pragma once

namespace table {
class Field;
class MemTable;
} // namespace table

namespace battle {

// The sheet's fields, in table order after RecId. The defenders' losses field is LOST_D.
struct SheetFields {
    table::Field* rUnit;
    table::Field* unit;
    table::Field* amountA;
    table::Field* amountD;
    table::Field* lostA;
    table::Field* lostD;
    table::Field* restA;
    table::Field* restD;
};

// Adds R_UNIT, UNIT, AMOUNT_A, AMOUNT_D, LOST_A, LOST_D, REST_A and REST_D to a closed table.
SheetFields defineSheetFields(table::MemTable& sheet);

// Rebuilds the working copy from the catalogue and the sheet from the working copy: one row per
// unit type, every count 0. Each row is inserted before the one stored just before it, so the
// sheet lists the unit types in reverse catalogue order and each row's RecId equals its R_UNIT.
// Leaves the sheet's first row current and the catalogue on its last row.
void fillSheet(table::MemTable& catalogue, table::MemTable& workCopy, table::MemTable& sheet);

} // namespace battle
