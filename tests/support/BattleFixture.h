/*
 * Builds the unit catalogue and the battle sheet in memory, without windows. The steps run in a
 * fixed order: the unit fields are defined, the built-in units loaded, the sheet fields defined,
 * and then the sheet is filled from the units through the work copy. Tests set amounts by unit
 * record id, resolve the battle and read the stored losses and remainders back.
 */
#pragma once

#include "support/WorkedBattles.h"

#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "catalogue/UnitCatalogue.h"
#include "table/MemTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

// The catalogue and the calculator's two tables, wired as the program wires them.
struct BattleFixture {
    table::MemTable units{"units"};
    table::MemTable workCopy{"workCopy"};
    table::MemTable sheet{"sheet"};

    BattleFixture() {
        catalogue::defineUnitFields(units);
        catalogue::loadBuiltInUnits(units);
        battle::defineSheetFields(sheet);
        battle::fillSheet(units, workCopy, sheet);
    }

    // The optional row is dereferenced without a check, so the record id must exist in the sheet.
    void goToUnit(int rUnit) { sheet.moveTo(*sheet.rowOfRecId(rUnit)); }

    void setAmounts(int rUnit, std::optional<std::int64_t> attack,
                    std::optional<std::int64_t> defend) {
        goToUnit(rUnit);
        // Both amounts are written between edit and post; an empty optional leaves that field as
        // it was.
        sheet.edit();
        if (attack)
            sheet.fieldByName("AMOUNT_A").setAsInteger(*attack);
        if (defend)
            sheet.fieldByName("AMOUNT_D").setAsInteger(*defend);
        sheet.post();
    }

    void setAmounts(const std::vector<Amount>& amounts) {
        for (const Amount& a : amounts)
            setAmounts(a.unit, a.attack, a.defend);
    }

    // The results of the row of one unit type, as stored.
    RowResults results(int rUnit) const {
        int row = *sheet.rowOfRecId(rUnit);
        auto at = [&](const char* name) {
            auto& v = sheet.valueAt(row, sheet.fieldByName(name).index());
            // std::get throws if the stored value is not a 32-bit integer.
            return std::get<std::int32_t>(v);
        };
        return {at("LOST_A"), at("REST_A"), at("LOST_D"), at("REST_D")};
    }

    SheetResults allResults() const {
        SheetResults all{};
        // Unit ids run from 1 to unitCount, and unit n is stored at index n - 1.
        for (int unit = 1; unit <= unitCount; ++unit)
            all[static_cast<std::size_t>(unit - 1)] = results(unit);
        return all;
    }

    void resolve() { battle::resolveBattle(units, workCopy, sheet); }
    // Fills the sheet again from the catalogue and the work copy, the same call the constructor
    // makes.
    void fillSheetAgain() { battle::fillSheet(units, workCopy, sheet); }
};

} // namespace testsupport
