#include "BattleFixture.h"

#include "table/DataError.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

enum Unit { Opolch = 1, Kopeysh, Alebard, Luchnik, Arbalet, Mechnik, Latnik, Gusar, Kirasir };

struct Amount {
    int unit;
    std::int64_t attack;
    std::int64_t defend;
};

struct Example {
    const char* name;
    std::vector<Amount> amounts;
    // Expected LOST_A, REST_A, LOST_D, REST_D per unit type; every other row all 0.
    std::map<int, std::array<std::int32_t, 4>> expected;
};

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, WritesEveryRow) {
    const Example& example = GetParam();
    BattleFixture battle;
    for (const Amount& a : example.amounts)
        battle.setAmounts(a.unit, a.attack, a.defend);
    battle.resolve();
    for (int unit = 1; unit <= 9; ++unit) {
        auto it = example.expected.find(unit);
        std::array<std::int32_t, 4> want =
            it == example.expected.end() ? std::array<std::int32_t, 4>{} : it->second;
        EXPECT_EQ(battle.results(unit), want) << "unit type " << unit;
    }
}

// The worked examples every version of the program has agreed on, plus cases that tell the
// rounding rules apart: 1/9 needs the extended product, 81/45 the double constant 0.2.
INSTANTIATE_TEST_SUITE_P(
    Battles, WorkedExample,
    ::testing::Values(
        Example{"attackerOverwhelming",
                {{Kirasir, 10, 0}, {Opolch, 0, 5}},
                {{Kirasir, {0, 10, 0, 0}}, {Opolch, {0, 0, 5, 0}}}},
        Example{"defenderStronger",
                {{Gusar, 20, 0}, {Kopeysh, 0, 30}},
                {{Gusar, {12, 8, 0, 0}}, {Kopeysh, {0, 0, 6, 24}}}},
        Example{"attackerStronger",
                {{Kirasir, 10, 0}, {Arbalet, 0, 10}, {Opolch, 0, 20}},
                {{Kirasir, {2, 8, 0, 0}}, {Arbalet, {0, 0, 4, 6}}, {Opolch, {0, 0, 9, 11}}}},
        Example{"equalTotals",
                {{Latnik, 25, 0}, {Alebard, 0, 25}},
                {{Latnik, {5, 20, 0, 0}}, {Alebard, {0, 0, 5, 20}}}},
        Example{"defenderOverwhelming",
                {{Luchnik, 3, 0}, {Kopeysh, 0, 7}, {Mechnik, 0, 5}},
                {{Luchnik, {3, 0, 0, 0}}, {Kopeysh, {0, 0, 0, 7}}, {Mechnik, {0, 0, 0, 5}}}},
        Example{"justShortOfOverwhelming",
                {{Arbalet, 40, 0}, {Gusar, 0, 12}, {Opolch, 0, 30}},
                {{Arbalet, {39, 1, 0, 0}}, {Gusar, {0, 0, 2, 10}}, {Opolch, {0, 0, 6, 24}}}},
        Example{"oneNinthNeedsExtendedProduct", {{Opolch, 24, 36}}, {{Opolch, {24, 0, 3, 33}}}},
        Example{"fifthIsTheDoubleConstant", {{Opolch, 81, 45}}, {{Opolch, {20, 61, 9, 36}}}},
        // 100000 Кирасир against 80000 Копейщик: the bonus product 320000 × 700000 and the
        // squares leave 32 bits; widened, the attacker is stronger as the formulas mean.
        Example{"largeArmies",
                {{Kirasir, 100000, 0}, {Kopeysh, 0, 80000}},
                {{Kirasir, {20000, 80000, 0, 0}}, {Kopeysh, {0, 0, 45303, 34697}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BattleResolution, SideWithoutPowerLeavesSheetUnchanged) {
    for (std::vector<Amount> amounts :
         {std::vector<Amount>{}, std::vector<Amount>{{Kirasir, 10, 0}},
          // Negative amounts can cancel the bonuses out: stops after the bonus pass.
          std::vector<Amount>{{Opolch, 2, 0}, {Kopeysh, -1, 1}}}) {
        BattleFixture battle;
        battle.setAmounts(Gusar, 20, 0);
        battle.setAmounts(Kopeysh, 0, 30);
        battle.resolve(); // earlier results that must stay
        for (int unit = 1; unit <= 9; ++unit)
            battle.setAmounts(unit, 0, 0);
        for (const Amount& a : amounts)
            battle.setAmounts(a.unit, a.attack, a.defend);
        battle.resolve();
        EXPECT_EQ(battle.results(Gusar), (std::array<std::int32_t, 4>{12, 8, 0, 0}));
        EXPECT_EQ(battle.results(Kopeysh), (std::array<std::int32_t, 4>{0, 0, 6, 24}));
        EXPECT_EQ(battle.sheet.currentRow(), battle.sheet.rowCount() - 1);
    }
}

TEST(BattleResolution, LeavesBothTablesOnTheirLastRows) {
    BattleFixture battle;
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
    EXPECT_EQ(battle.results(Gusar), (std::array<std::int32_t, 4>{12, 8, 0, 0}));
    EXPECT_EQ(battle.results(Opolch), (std::array<std::int32_t, 4>{}));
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
    battle.resolve();
    // Defender 240 (+120 bonus) against 100: defender overwhelming. With the stored defence
    // it would be 180 against 100, and without the pending amount no battle at all.
    EXPECT_EQ(battle.results(Gusar), (std::array<std::int32_t, 4>{20, 0, 0, 0}));
    EXPECT_EQ(battle.results(Kopeysh), (std::array<std::int32_t, 4>{0, 0, 2, 28}));
    EXPECT_EQ(battle.units.state(), table::TableState::Browse);
}

TEST(BattleResolution, SameResultsWhenRepeated) {
    BattleFixture battle;
    battle.setAmounts(Kirasir, 10, 0);
    battle.setAmounts(Arbalet, 0, 10);
    battle.setAmounts(Opolch, 0, 20);
    battle.resolve();
    auto first = battle.results(Opolch);
    battle.resolve();
    EXPECT_EQ(battle.results(Opolch), first);
}

TEST(BattleResolution, RefusesWhatCannotBeHeldAndWritesNothing) {
    BattleFixture battle;
    // Negative amounts bring the defence base to 1 while the bonus products stay huge.
    battle.setAmounts(Kirasir, 2147483647, 0);
    battle.setAmounts(Opolch, 0, -1073741823);
    battle.setAmounts(Mechnik, 0, 715827883);
    battle.setAmounts(Latnik, 0, 0);
    try {
        battle.resolve();
        FAIL() << "expected a refusal";
    } catch (const table::DataError& e) {
        EXPECT_STREQ(e.what(), battle::tooLargeMessage);
    }
    for (int unit = 1; unit <= 9; ++unit)
        EXPECT_EQ(battle.results(unit), (std::array<std::int32_t, 4>{})) << unit;
}

} // namespace
