#include "support/BattleFixture.h"
#include "support/WorkedBattles.h"

#include "battle/ExtendedPrecision.h"
#include "table/DataError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

// The battle results whatever x87 control word the resolution is called with: a Windows thread
// starts with 53-bit precision, and any DLL may leave another word set.

namespace {

using namespace testsupport;

struct ControlWord {
    const char* name;
    std::uint16_t word;
};

const ControlWord startingWords[] = {
    {"doublePrecision", 0x027F},
    {"singlePrecision", 0x007F},
    {"doublePrecisionTowardZero", 0x0E7F},
    {"extendedPrecisionUpward", 0x0B7F},
    // A flag the resolution sets must not trap once this caller's word is back.
    {"inexactUnmasked", 0x035F},
};

// Sets a control word for the test's span and puts the process's own back afterwards.
class CallerControlWord {
public:
    explicit CallerControlWord(std::uint16_t word)
        : original_(battle::x87ControlWord()) {
        battle::setX87ControlWord(word);
    }
    ~CallerControlWord() { battle::setX87ControlWord(original_); }
    CallerControlWord(const CallerControlWord&) = delete;
    CallerControlWord& operator=(const CallerControlWord&) = delete;

private:
    std::uint16_t original_;
};

class ResolutionUnderControlWord
    : public ::testing::TestWithParam<std::tuple<ControlWord, WorkedBattle>> {};

TEST_P(ResolutionUnderControlWord, GivesTheWorkedResultsAndPutsTheWordBack) {
    const auto& [start, example] = GetParam();
    BattleFixture battle;
    battle.setAmounts(example.amounts);
    {
        const CallerControlWord caller(start.word);
        battle.resolve();
        EXPECT_EQ(battle::x87ControlWord(), start.word);
    }
    for (int unit = 1; unit <= unitCount; ++unit)
        EXPECT_EQ(battle.results(unit), example.expectedFor(unit)) << unitName(unit);
}

INSTANTIATE_TEST_SUITE_P(Battles, ResolutionUnderControlWord,
                         ::testing::Combine(::testing::ValuesIn(startingWords),
                                            ::testing::ValuesIn(workedBattles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(ResolutionPrecision, RefusalPutsTheCallersWordBack) {
    BattleFixture battle;
    battle.setAmounts(tooLargeBattle);
    const CallerControlWord caller(0x027F);
    EXPECT_THROW(battle.resolve(), table::DataError);
    EXPECT_EQ(battle::x87ControlWord(), 0x027F);
}

// Opaque to the optimiser, so that the product is taken at run time, under the word set around
// the call.
[[gnu::noipa]] long double multiply(long double a, long double b) {
    return a * b;
}

// What the resolution guards against: under 53-bit precision the product of 36 and the double
// nearest 1/9 rounds up to 4, where the extended product is just below it and truncates to 3.
TEST(ResolutionPrecision, DoublePrecisionWouldLoseTheExtendedProduct) {
    const long double ninth = 1.0 / 9;
    long double product = 0;
    {
        const CallerControlWord caller(0x027F);
        product = multiply(36, ninth);
    }
    EXPECT_EQ(static_cast<int>(product), 4);
    {
        const battle::ExtendedPrecision extended;
        product = multiply(36, ninth);
    }
    EXPECT_EQ(static_cast<int>(product), 3);
}

} // namespace
