/*
 * Holds the nine built-in unit types as a static table and loads them into a MemTable.
 * defineUnitFields adds the columns to a closed table. loadBuiltInUnits then reopens the table and
 * appends one row per built-in type, writing each value through the field with that name.
 * bonusFieldName is the only source of the B-field names, so the field definitions and the rows
 * agree.
 */
#include "UnitCatalogue.h"

#include "table/MemTable.h"

#include <string>

namespace catalogue {

const std::array<BuiltInUnit, unitTypeCount>& builtInUnits() {
    // Built on the first call. Each row follows BuiltInUnit's member order, so the second row's
    // bonus array, ending 50, 30, puts 50 in B8 and 30 in B9.
    static const std::array<BuiltInUnit, unitTypeCount> units{{
        {"Ополченец", "Оп.", 1, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 5},
        {"Копейщик", "Коп.", 2, 4, {0, 0, 0, 0, 0, 0, 0, 50, 30}, 10, 10},
        {"Алебардиец", "Ал.", 3, 6, {0, 0, 0, 0, 0, 0, 0, 100, 60}, 20, 15},
        {"Лучник", "Луч.", 2, 2, {100, 100, 50, 0, 100, 100, 50, 20, 0}, 10, 10},
        {"Арбалетчик", "Ар.", 1, 3, {100, 100, 100, 0, 0, 100, 100, 50, 70}, 20, 15},
        {"Мечник", "Меч.", 3, 3, {50, 50, 50, 50, 50, 0, 0, 0, 0}, 15, 10},
        {"Латник", "Лат.", 4, 5, {50, 50, 50, 50, 50, 0, 0, 0, 0}, 30, 15},
        {"Гусар", "Гус.", 5, 4, {100, 0, 0, 100, 100, 100, 100, 0, 0}, 50, 25},
        {"Кирасир", "Кир.", 7, 5, {100, 0, 0, 100, 100, 100, 100, 0, 0}, 80, 35},
    }};
    return units;
}

std::string bonusFieldName(int j) {
    // Appended rather than concatenated: GCC 12 warns wrongly (-Wrestrict) on "B" + string.
    std::string name = "B";
    // j is not range-checked: 1 gives "B1", and 10 would give "B10".
    name += std::to_string(j);
    return name;
}

UnitFields defineUnitFields(table::MemTable& units) {
    using table::FieldType;
    UnitFields f{};
    // The order of these calls is the table's field order. bonus[j] gets field B(j+1), so bonus[0]
    // is B1.
    f.name = &units.addField("NAME", FieldType::Text, nameSize);
    f.att = &units.addField("ATT", FieldType::UInt16);
    f.def = &units.addField("DEF", FieldType::UInt16);
    for (int j = 0; j < unitTypeCount; ++j)
        f.bonus[static_cast<std::size_t>(j)] =
            &units.addField(bonusFieldName(j + 1), FieldType::UInt16);
    f.cost = &units.addField("COST", FieldType::UInt16);
    f.upk = &units.addField("UPK", FieldType::UInt16);
    return f;
}

void loadBuiltInUnits(table::MemTable& units) {
    units.close();
    units.open();
    for (const BuiltInUnit& unit : builtInUnits()) {
        // A row's values are set between append and post, and each is looked up by the same names
        // defineUnitFields gave.
        units.append();
        units.fieldByName("NAME").setAsText(unit.name);
        units.fieldByName("ATT").setAsInteger(unit.att);
        units.fieldByName("DEF").setAsInteger(unit.def);
        for (int j = 0; j < unitTypeCount; ++j)
            units.fieldByName(bonusFieldName(j + 1))
                .setAsInteger(unit.bonus[static_cast<std::size_t>(j)]);
        units.fieldByName("COST").setAsInteger(unit.cost);
        units.fieldByName("UPK").setAsInteger(unit.upk);
        units.post();
    }
    // Leaves the first built-in row current.
    units.first();
}

} // namespace catalogue
