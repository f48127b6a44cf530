/*
 * Gives each test its own catalogue, work copy and battle sheet in memory, built in the order the
 * calls need. Fields are defined before rows are loaded, and the sheet is filled from the
 * catalogue with the work copy passed alongside. The helpers move the sheet's cursor by record id,
 * edit amounts, read the result columns and run the resolution over all three tables.
 */
#pragma once

#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "catalogue/UnitCatalogue.h"
#include "table/MemTable.h"

#include <array>
#include <cstdint>
#include <optional>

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

    // Expects the record id to be on the sheet, because the row that is found is dereferenced
    // without a check.
    void goToUnit(int rUnit) { sheet.moveTo(*sheet.rowOfRecId(rUnit)); }

    // An absent amount leaves that column as it was. The row is posted, so the edit is stored
    // before any resolution.
    void setAmounts(int rUnit, std::optional<std::int64_t> attack,
                    std::optional<std::int64_t> defend) {
        goToUnit(rUnit);
        sheet.edit();
        if (attack)
            sheet.fieldByName("AMOUNT_A").setAsInteger(*attack);
        if (defend)
            sheet.fieldByName("AMOUNT_D").setAsInteger(*defend);
        sheet.post();
    }

    // LOST_A, REST_A, LOST_D, REST_D of the row of one unit type, as stored.
    std::array<std::int32_t, 4> results(int rUnit) const {
        int row = *sheet.rowOfRecId(rUnit);
        auto at = [&](const char* name) {
            auto& v = sheet.valueAt(row, sheet.fieldByName(name).index());
            return std::get<std::int32_t>(v);
        };
        return {at("LOST_A"), at("REST_A"), at("LOST_D"), at("REST_D")};
    }

    void resolve() { battle::resolveBattle(units, workCopy, sheet); }
    void fillSheetAgain() { battle::fillSheet(units, workCopy, sheet); }
};
