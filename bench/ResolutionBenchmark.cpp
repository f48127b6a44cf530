// One press of "Результат" without the window: store pending edits, copy the catalogue into the
// working copy, both passes over the sheet and the writing of every row.
#include "support/BattleFixture.h"

#include <benchmark/benchmark.h>

namespace {

void fullResolution(benchmark::State& state) {
    testsupport::BattleFixture battle;
    // Every row fights: the sheet's rows in order, 10 attackers and 20 defenders on the first,
    // one more attacker and one fewer defender on each row after it.
    for (int row = 0; row < battle.sheet.rowCount(); ++row)
        battle.setAmounts(battle.sheet.recIdAt(row), 10 + row, 20 - row);
    for (auto _ : state) {
        battle.resolve();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fullResolution)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void fillSheet(benchmark::State& state) {
    testsupport::BattleFixture battle;
    for (auto _ : state) {
        battle.fillSheetAgain();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fillSheet)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
