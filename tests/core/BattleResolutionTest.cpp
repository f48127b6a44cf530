/*
 * Checks battle resolution through BattleFixture. It covers worked battles against the expected
 * results of every unit row, battles in which one side has no power, where the cursors of both
 * tables end, null and unposted amounts, repeated runs, and the refusal of amounts too large to
 * hold. Each test builds a fresh fixture, so the results start as fillSheet left them.
 */
#include "support/BattleFixture.h"
#include "support/WorkedBattles.h"

#include "table/DataError.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// What a failure prints of a worked battle: its amounts.
void PrintTo(const WorkedBattle& battle, std::ostream* out) {
    *out << battle.name << ":";
    // Each amount prints as the unit's name followed by its attack/defend pair.
    for (const Amount& a : battle.amounts)
        *out << ' ' << unitName(a.unit) << ' ' << a.attack << '/' << a.defend;
}

} // namespace testsupport

namespace {

using namespace testsupport;

class WorkedExample : public ::testing::TestWithParam<WorkedBattle> {};

TEST_P(WorkedExample, WritesEveryRow) {
    const WorkedBattle& example = GetParam();
    BattleFixture battle;
    battle.setAmounts(example.amounts);
    battle.resolve();
    for (int unit = 1; unit <= unitCount; ++unit)
        EXPECT_EQ(battle.results(unit), example.expectedFor(unit)) << unitName(unit);
}

// Each worked battle's name becomes the test's name, so the names must be distinct and valid as
// googletest identifiers.
INSTANTIATE_TEST_SUITE_P(Battles, WorkedExample, ::testing::ValuesIn(workedBattles),
                         [](const auto& info) { return std::string(info.param.name); });

// A battle in which a side has no power: the resolution stops without a word.
struct PowerlessBattle {
    const char* name;
    std::vector<Amount> amounts;
};

// In each battle one side ends up with no power: nobodyFights has no amounts at all, and
// nobodyDefends has only an attacker.
const PowerlessBattle powerlessBattles[] = {
    {"nobodyFights", {}},
    {"nobodyDefends", {{Kirasir, 10, 0}}},
    // Negative amounts can cancel the bonuses out: it stops after the bonus pass.
    {"bonusesCancelOut", {{Opolch, 2, 0}, {Kopeysh, -1, 1}}},
};

class SideWithoutPower : public ::testing::TestWithParam<PowerlessBattle> {};

// The first battle is Gusar's 20 attackers against Kopeysh's 30 defenders. It leaves Gusar with 12
// lost and 8 left, and Kopeysh with 6 lost and 24 left, and the second resolution must keep
// exactly these.
TEST_P(SideWithoutPower, LeavesTheSheetUnchanged) {
    BattleFixture battle;
    battle.setAmounts(Gusar, 20, 0);
    battle.setAmounts(Kopeysh, 0, 30);
    battle.resolve(); // earlier results that must stay
    // Zeroing every row means that only the listed amounts take part in the second resolution.
    for (int unit = 1; unit <= unitCount; ++unit)
        battle.setAmounts(unit, 0, 0);
    battle.setAmounts(GetParam().amounts);
    battle.resolve();
    EXPECT_EQ(battle.results(Gusar), (RowResults{12, 8, 0, 0}));
    EXPECT_EQ(battle.results(Kopeysh), (RowResults{0, 0, 6, 24}));
    // Even a resolution that stops early leaves the sheet's cursor on its last row.
    EXPECT_EQ(battle.sheet.currentRow(), battle.sheet.rowCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(BattleResolution, SideWithoutPower, ::testing::ValuesIn(powerlessBattles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BattleResolution, LeavesBothTablesOnTheirLastRows) {
    BattleFixture battle;
    // Moving the catalogue to its first row shows that the resolution itself moves it to row 8.
    battle.units.first();
    battle.setAmounts(Gusar, 20, 0);
    battle.setAmounts(Kopeysh, 0, 30);
    battle.resolve();
    EXPECT_EQ(battle.sheet.currentRow(), 8);
    EXPECT_EQ(battle.units.currentRow(), 8);
    EXPECT_EQ(battle.units.state(), table::TableState::Browse);
}

TEST(BattleResolution, NullAmountsCountAsZeroAndStayNull) {
    BattleFixture battle;
    battle.setAmounts(Gusar, 20, 0);
    battle.setAmounts(Kopeysh, 0, 30);
    battle.goToUnit(Opolch);
    battle.sheet.edit();
    battle.sheet.fieldByName("AMOUNT_A").clear();
    battle.sheet.post();
    battle.resolve();
    EXPECT_EQ(battle.results(Gusar), (RowResults{12, 8, 0, 0}));
    // The null amount contributes nothing: Opolch's row gets four zeros, and Gusar's result is the
    // same as in the battle without it.
    EXPECT_EQ(battle.results(Opolch), RowResults{});
    battle.goToUnit(Opolch);
    EXPECT_TRUE(battle.sheet.fieldByName("AMOUNT_A").isNull());
}

TEST(BattleResolution, UsesPendingEditsOfCatalogueAndSheet) {
    BattleFixture battle;
    battle.setAmounts(Gusar, 20, 0);
    // Копейщик's defence doubled in the catalogue, not yet posted.
    battle.units.moveTo(Kopeysh - 1);
    battle.units.edit();
    battle.units.fieldByName("DEF").setAsInteger(8);
    // The sheet's amount typed and not yet posted.
    battle.goToUnit(Kopeysh);
    battle.sheet.edit();
    battle.sheet.fieldByName("AMOUNT_D").setAsInteger(30);
    // Neither edit has been posted when the resolution runs.
    battle.resolve();
    // Defender 240 (+120 bonus) against 100: defender overwhelming. With the stored defence
    // it would be 180 against 100, and without the pending amount no battle at all.
    EXPECT_EQ(battle.results(Gusar), (RowResults{20, 0, 0, 0}));
    // Kopeysh loses 2 of its 30 and Gusar loses all 20. The catalogue is left in Browse state
    // rather than in the edit opened above.
    EXPECT_EQ(battle.results(Kopeysh), (RowResults{0, 0, 2, 28}));
    EXPECT_EQ(battle.units.state(), table::TableState::Browse);
}

TEST(BattleResolution, SameResultsWhenRepeated) {
    BattleFixture battle;
    battle.setAmounts(Kirasir, 10, 0);
    battle.setAmounts(Arbalet, 0, 10);
    battle.setAmounts(Opolch, 0, 20);
    battle.resolve();
    auto first = battle.results(Opolch);
    // The second run must not take the first run's results as its input.
    battle.resolve();
    EXPECT_EQ(battle.results(Opolch), first);
}

TEST(BattleResolution, RefusesWhatCannotBeHeldAndWritesNothing) {
    BattleFixture battle;
    battle.setAmounts(tooLargeBattle);
    try {
        battle.resolve();
        FAIL() << "expected a refusal";
    } catch (const table::DataError& e) {
        // The refusal must carry exactly this message.
        EXPECT_STREQ(e.what(), battle::tooLargeMessage);
    }
    // No row takes a partial result: each stays at the four zeros of a freshly filled sheet.
    for (int unit = 1; unit <= unitCount; ++unit)
        EXPECT_EQ(battle.results(unit), RowResults{}) << unit;
}

} // namespace
