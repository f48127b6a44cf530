#pragma once

// The worked battles of the game's rules: how many of each unit type attack and defend, and the
// losses and survivors the resolution gives each row. Plain C++, so that the core's tests and the
// windows' tests check the same table.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

// The built-in unit types by RecId, which is also their R_UNIT on the battle sheet.
enum Unit { Opolch = 1, Kopeysh, Alebard, Luchnik, Arbalet, Mechnik, Latnik, Gusar, Kirasir };
inline constexpr int unitCount = 9;

// Their names as the catalogue has them, by RecId - 1.
inline constexpr std::array<const char*, unitCount> unitNames{
    "Ополченец", "Копейщик", "Алебардиец", "Лучник",  "Арбалетчик",
    "Мечник",    "Латник",   "Гусар",      "Кирасир",
};

inline const char* unitName(int unit) {
    return unitNames[static_cast<std::size_t>(unit - 1)];
}

// How many of one unit type attack and defend.
struct Amount {
    int unit;
    std::int64_t attack;
    std::int64_t defend;
};

// LOST_A, REST_A, LOST_D, REST_D of one sheet row.
using RowResults = std::array<std::int32_t, 4>;
// Every row's results, by RecId - 1.
using SheetResults = std::array<RowResults, unitCount>;

struct WorkedBattle {
    const char* name;
    std::vector<Amount> amounts;
    // The rows a battle writes; every other row stays all 0.
    std::map<int, RowResults> expected;

    RowResults expectedFor(int unit) const {
        const auto it = expected.find(unit);
        return it == expected.end() ? RowResults{} : it->second;
    }
};

// The worked examples of the rules, plus cases that tell the rounding rules apart: 1/9 needs the
// extended product, 81/45 the double constant 0.2.
inline const std::vector<WorkedBattle> workedBattles{
    {"attackerOverwhelming",
     {{Kirasir, 10, 0}, {Opolch, 0, 5}},
     {{Kirasir, {0, 10, 0, 0}}, {Opolch, {0, 0, 5, 0}}}},
    {"defenderStronger",
     {{Gusar, 20, 0}, {Kopeysh, 0, 30}},
     {{Gusar, {12, 8, 0, 0}}, {Kopeysh, {0, 0, 6, 24}}}},
    {"attackerStronger",
     {{Kirasir, 10, 0}, {Arbalet, 0, 10}, {Opolch, 0, 20}},
     {{Kirasir, {2, 8, 0, 0}}, {Arbalet, {0, 0, 4, 6}}, {Opolch, {0, 0, 9, 11}}}},
    {"equalTotals",
     {{Latnik, 25, 0}, {Alebard, 0, 25}},
     {{Latnik, {5, 20, 0, 0}}, {Alebard, {0, 0, 5, 20}}}},
    {"defenderOverwhelming",
     {{Luchnik, 3, 0}, {Kopeysh, 0, 7}, {Mechnik, 0, 5}},
     {{Luchnik, {3, 0, 0, 0}}, {Kopeysh, {0, 0, 0, 7}}, {Mechnik, {0, 0, 0, 5}}}},
    {"justShortOfOverwhelming",
     {{Arbalet, 40, 0}, {Gusar, 0, 12}, {Opolch, 0, 30}},
     {{Arbalet, {39, 1, 0, 0}}, {Gusar, {0, 0, 2, 10}}, {Opolch, {0, 0, 6, 24}}}},
    {"oneNinthNeedsExtendedProduct", {{Opolch, 24, 36}}, {{Opolch, {24, 0, 3, 33}}}},
    {"fifthIsTheDoubleConstant", {{Opolch, 81, 45}}, {{Opolch, {20, 61, 9, 36}}}},
    // 100000 Кирасир against 80000 Копейщик: the bonus product 320000 × 700000 and the squares
    // leave 32 bits; widened, the attacker is stronger as the formulas mean.
    {"largeArmies",
     {{Kirasir, 100000, 0}, {Kopeysh, 0, 80000}},
     {{Kirasir, {20000, 80000, 0, 0}}, {Kopeysh, {0, 0, 45303, 34697}}}},
};

// A battle whose numbers cannot be held: negative amounts bring the defence base to 1 while the
// bonus products stay huge. The resolution refuses it and writes nothing.
inline const std::vector<Amount> tooLargeBattle{
    {Kirasir, 2147483647, 0},
    {Opolch, 0, -1073741823},
    {Mechnik, 0, 715827883},
    {Latnik, 0, 0},
};

} // namespace testsupport
