#pragma once

namespace table {
class MemTable;
} // namespace table

namespace battle {

// Raised, before anything is written, when a battle's numbers cannot be held even in widened
// arithmetic or a loss or survivor does not fit its field.
inline constexpr const char* tooLargeMessage = "Слишком большие числа: расчёт невозможен";

// Resolves the battle set up on the sheet: stores a pending edit of the catalogue, copies the
// catalogue into the working copy, sums both sides' powers with their bonuses, picks the two
// loss ratios and writes LOST_A, LOST_D, REST_A and REST_D into every row of the sheet. A side
// without power leaves the sheet as it was. Afterwards the sheet and the catalogue stand on
// their last rows.
void resolveBattle(table::MemTable& catalogue, table::MemTable& workCopy, table::MemTable& sheet);

} // namespace battle
