#include "table/DataError.h"
#include "table/MemTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>

namespace {

using table::FieldType;

// What setting a number field from a text does.
struct Takes {
    std::int32_t value;
};
struct StaysEmpty {};
// Refused: "'<text>' is not a valid integer value for field '<field>'".
struct NotAnInteger {};
// Refused: "<number> is not a valid value for field '<field>'. The allowed range is 0 to 65535",
// the number in decimal whatever the text's notation.
struct OutOfRange {
    const char* number;
};
using Outcome = std::variant<Takes, StaysEmpty, NotAnInteger, OutOfRange>;

struct NumberCase {
    const char* name;
    FieldType type;
    std::string text;
    Outcome outcome;
};

// The fields of the program the two number types stand for.
const char* fieldFor(FieldType type) {
    return type == FieldType::UInt16 ? "ATT" : "AMOUNT_D";
}

template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// What a failure prints of a row: its text and the outcome expected.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"';
    for (char ch : c.text) {
        if (ch == '\t')
            *out << "\\t";
        else
            *out << ch;
    }
    *out << "\" into " << fieldFor(c.type) << ": ";
    std::visit(Overloaded{
                   [&](Takes taken) { *out << "takes " << taken.value; },
                   [&](StaysEmpty) { *out << "stays empty"; },
                   [&](NotAnInteger) { *out << "not an integer"; },
                   [&](OutOfRange range) { *out << range.number << " out of range"; },
               },
               c.outcome);
}

class NumberText : public ::testing::TestWithParam<NumberCase> {};

// A field set from text either takes the value the text rules give, or keeps its previous
// value (here 42), stays in edit state and reports exactly one of the two refusals.
TEST_P(NumberText, TakesOrRefuses) {
    const NumberCase& c = GetParam();
    const std::string field = fieldFor(c.type);
    table::MemTable t;
    table::Field& f = t.addField(field, c.type);
    t.open();
    t.append();
    f.setAsInteger(42);
    t.post();
    t.edit();
    const auto refused = [&](const std::string& message) {
        try {
            f.setAsText(c.text);
            FAIL() << "taken: " << f.asText();
        } catch (const table::DataError& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(f.asInteger(), 42);
        EXPECT_EQ(t.state(), table::TableState::Edit);
    };
    std::visit(Overloaded{
                   [&](Takes taken) {
                       f.setAsText(c.text);
                       EXPECT_EQ(f.value(), table::FieldValue(taken.value));
                   },
                   [&](StaysEmpty) {
                       f.setAsText(c.text);
                       EXPECT_TRUE(f.isNull());
                   },
                   [&](NotAnInteger) {
                       refused("'" + c.text + "' is not a valid integer value for field '" + field +
                               "'");
                   },
                   [&](OutOfRange range) {
                       refused(std::string(range.number) + " is not a valid value for field '" +
                               field + "'. The allowed range is 0 to 65535");
                   },
               },
               c.outcome);
}

constexpr FieldType u16 = FieldType::UInt16;
constexpr FieldType i32 = FieldType::Int32;
constexpr std::int32_t int32Min = -2147483647 - 1;

INSTANTIATE_TEST_SUITE_P(
    NumberRules, NumberText,
    ::testing::Values(
        NumberCase{"emptyStaysEmpty", u16, "", StaysEmpty{}},
        NumberCase{"zero", u16, "0", Takes{0}}, NumberCase{"plusSign", u16, "+7", Takes{7}},
        NumberCase{"leadingSpace", u16, " 12", Takes{12}},
        NumberCase{"leadingSpacesAndZeros", u16, "   007", Takes{7}},
        NumberCase{"largest", u16, "65535", Takes{65535}},
        NumberCase{"dollarHex", u16, "$10", Takes{16}},
        NumberCase{"zeroXHex", u16, "0x10", Takes{16}}, NumberCase{"xHex", u16, "x1f", Takes{31}},
        NumberCase{"upperZeroXMixedCaseDigits", u16, "0XfF", Takes{255}},
        NumberCase{"minusZero", u16, "-0", Takes{0}},
        NumberCase{"justPastLargest", u16, "65536", OutOfRange{"65536"}},
        NumberCase{"minusOne", u16, "-1", OutOfRange{"-1"}},
        NumberCase{"seventyThousand", u16, "70000", OutOfRange{"70000"}},
        NumberCase{"hexPastLargestReportedInDecimal", u16, "0x10000", OutOfRange{"65536"}},
        NumberCase{"negativeHexReportedInDecimal", u16, "-$10", OutOfRange{"-16"}},
        NumberCase{"smallest32Bit", u16, "-2147483648", OutOfRange{"-2147483648"}},
        NumberCase{"largest32Bit", u16, "2147483647", OutOfRange{"2147483647"}},
        NumberCase{"trailingSpace", u16, "12 ", NotAnInteger{}},
        NumberCase{"decimalPoint", u16, "3.5", NotAnInteger{}},
        NumberCase{"exponent", u16, "1e3", NotAnInteger{}},
        NumberCase{"twoMinusSigns", u16, "--5", NotAnInteger{}},
        NumberCase{"onlySpaces", u16, "   ", NotAnInteger{}},
        NumberCase{"onlyMinus", u16, "-", NotAnInteger{}},
        NumberCase{"onlyDollar", u16, "$", NotAnInteger{}},
        NumberCase{"onlyZeroX", u16, "0x", NotAnInteger{}},
        NumberCase{"minusAfterDollar", u16, "$-10", NotAnInteger{}},
        NumberCase{"leadingTab", u16, "\t5", NotAnInteger{}},
        NumberCase{"arabicIndicDigits", u16, "١٢", NotAnInteger{}},
        NumberCase{"past32Bits", u16, "9999999999", NotAnInteger{}},
        NumberCase{"dollarHexPastLargest32Bit", u16, "$80000000", NotAnInteger{}},
        NumberCase{"dollarHexAllOnes", u16, "$FFFFFFFF", NotAnInteger{}},
        NumberCase{"belowSmallest32Bit", u16, "-2147483649", NotAnInteger{}},
        NumberCase{"letters", u16, "abc", NotAnInteger{}},
        NumberCase{"negative", i32, "-5", Takes{-5}},
        NumberCase{"emptyStaysEmpty", i32, "", StaysEmpty{}},
        NumberCase{"largest", i32, "2147483647", Takes{2147483647}},
        NumberCase{"smallest", i32, "-2147483648", Takes{int32Min}},
        NumberCase{"smallestAsNegativeHex", i32, "-$80000000", Takes{int32Min}},
        NumberCase{"largestAsHex", i32, "$7FFFFFFF", Takes{2147483647}},
        NumberCase{"justPastLargest", i32, "2147483648", NotAnInteger{}},
        NumberCase{"manyLeadingZeros", i32, "0000000000000000000012", Takes{12}},
        NumberCase{"letters", i32, "abc", NotAnInteger{}}),
    [](const auto& info) {
        return std::string(info.param.type == u16 ? "UInt16_" : "Int32_") + info.param.name;
    });

TEST(TextField, CutsToItsSizeInCharactersAndKeepsEmptyAsText) {
    table::MemTable t;
    table::Field& name = t.addField("NAME", FieldType::Text, 50);
    t.open();
    t.append();
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += i % 2 ? "ж" : "z";
    name.setAsText(sixty);
    EXPECT_EQ(name.asText(), sixty.substr(0, 25 * 1 + 25 * 2)); // 25 'z' and 25 'ж'
    name.setAsText("");
    EXPECT_FALSE(name.isNull());
    EXPECT_EQ(name.asText(), "");
    // A four-byte character at the boundary is kept whole or not at all.
    std::string emoji = std::string(49, 'a') + "\xF0\x9F\x98\x80" + "b";
    name.setAsText(emoji);
    EXPECT_EQ(name.asText(), emoji.substr(0, 53));
}

// Ill-formed bytes cannot hide behind a character: each bad stretch counts as one, as it shows
// on screen, so the field still holds at most 50.
TEST(TextField, CountsIllFormedBytesAsCharacters) {
    table::MemTable t;
    table::Field& name = t.addField("NAME", FieldType::Text, 50);
    t.open();
    t.append();
    name.setAsText(std::string(100, '\x80'));
    EXPECT_EQ(name.asText(), std::string(50, '\x80'));
    // "é", then stray continuation bytes.
    std::string accent = "\xC3\xA9" + std::string(60, '\xA9');
    name.setAsText(accent);
    EXPECT_EQ(name.asText(), accent.substr(0, 51));
    // A truncated three-byte sequence is one character; an overlong lead byte and each byte of
    // an encoded surrogate are one character each.
    std::string mixed = std::string(46, 'a') + "\xE2\x82" + "\xC0" + "\xED\xA0\x80" + "z";
    name.setAsText(mixed);
    EXPECT_EQ(name.asText(), mixed.substr(0, 46 + 2 + 1 + 1 + 1));
}

} // namespace
