#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace table {
class Field;
class MemTable;
} // namespace table

namespace catalogue {

// The game has nine unit types; bonus field Bj is the bonus against the type whose RecId is j.
inline constexpr int unitTypeCount = 9;
inline constexpr int nameSize = 50;

struct BuiltInUnit {
    const char* name;
    // What the bonus against this type is captioned by ("+% vs Оп."): the name, shortened.
    const char* abbreviation;
    std::uint16_t att;
    std::uint16_t def;
    std::array<std::uint16_t, unitTypeCount> bonus;
    std::uint16_t cost;
    std::uint16_t upk;
};

const std::array<BuiltInUnit, unitTypeCount>& builtInUnits();

// "B1" .. "B9": the bonus against the unit type whose RecId is j.
std::string bonusFieldName(int j);

// The catalogue's fields, in table order after RecId.
struct UnitFields {
    table::Field* name;
    table::Field* att;
    table::Field* def;
    std::array<table::Field*, unitTypeCount> bonus;
    table::Field* cost;
    table::Field* upk;
};

// Adds NAME, ATT, DEF, B1..B9, COST and UPK to a closed table.
UnitFields defineUnitFields(table::MemTable& units);

// Opens the table with the nine built-in unit types, RecId 1 to 9, the first row current.
void loadBuiltInUnits(table::MemTable& units);

} // namespace catalogue
