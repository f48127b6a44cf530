// One press of "Результат" without the window: store pending edits, copy the catalogue into the
// working copy, both passes over the sheet and the writing of every row.
#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "catalogue/UnitCatalogue.h"
#include "table/MemTable.h"

#include <benchmark/benchmark.h>

namespace {

void fullResolution(benchmark::State& state) {
    table::MemTable units;
    table::MemTable workCopy;
    table::MemTable sheet;
    catalogue::defineUnitFields(units);
    catalogue::loadBuiltInUnits(units);
    battle::defineSheetFields(sheet);
    battle::fillSheet(units, workCopy, sheet);
    for (int row = 0; row < sheet.rowCount(); ++row) {
        sheet.moveTo(row);
        sheet.edit();
        sheet.fieldByName("AMOUNT_A").setAsInteger(10 + row);
        sheet.fieldByName("AMOUNT_D").setAsInteger(20 - row);
        sheet.post();
    }
    for (auto _ : state) {
        battle::resolveBattle(units, workCopy, sheet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fullResolution)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void fillSheet(benchmark::State& state) {
    table::MemTable units;
    table::MemTable workCopy;
    table::MemTable sheet;
    catalogue::defineUnitFields(units);
    catalogue::loadBuiltInUnits(units);
    battle::defineSheetFields(sheet);
    for (auto _ : state) {
        battle::fillSheet(units, workCopy, sheet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fillSheet)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
