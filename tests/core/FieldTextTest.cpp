#include "table/DataError.h"
#include "table/MemTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using table::FieldType;

struct TextCase {
    FieldType type;
    std::string text;
    std::optional<std::int32_t> taken; // nothing: stored as empty (or refused, see message)
    std::string message;               // the refusal; empty when the text is taken
};

std::string invalid(const std::string& text, const std::string& field) {
    return "'" + text + "' is not a valid integer value for field '" + field + "'";
}

std::string range(const std::string& number) {
    return number + " is not a valid value for field 'ATT'. The allowed range is 0 to 65535";
}

class SetFromText : public ::testing::TestWithParam<TextCase> {};

// A field set from text either takes the value the text rules give, or keeps its previous
// value (here 42), stays in edit state and reports exactly one of the two refusals.
TEST_P(SetFromText, TakesOrRefuses) {
    const TextCase& c = GetParam();
    table::MemTable t;
    table::Field& f = t.addField(c.type == FieldType::UInt16 ? "ATT" : "AMOUNT_D", c.type);
    t.open();
    t.append();
    f.setAsInteger(42);
    t.post();
    t.edit();
    if (c.message.empty()) {
        f.setAsText(c.text);
        if (c.taken)
            EXPECT_EQ(f.value(), table::FieldValue(*c.taken));
        else
            EXPECT_TRUE(f.isNull());
    } else {
        try {
            f.setAsText(c.text);
            FAIL() << "taken: " << f.asText();
        } catch (const table::DataError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(f.asInteger(), 42);
        EXPECT_EQ(t.state(), table::TableState::Edit);
    }
}

const FieldType u16 = FieldType::UInt16;
const FieldType i32 = FieldType::Int32;

INSTANTIATE_TEST_SUITE_P(
    NumberRules, SetFromText,
    ::testing::Values(
        TextCase{u16, "", std::nullopt, ""}, TextCase{u16, "0", 0, ""}, TextCase{u16, "+7", 7, ""},
        TextCase{u16, " 12", 12, ""}, TextCase{u16, "   007", 7, ""},
        TextCase{u16, "65535", 65535, ""}, TextCase{u16, "$10", 16, ""},
        TextCase{u16, "0x10", 16, ""}, TextCase{u16, "x1f", 31, ""}, TextCase{u16, "0XfF", 255, ""},
        TextCase{u16, "-0", 0, ""}, TextCase{u16, "65536", std::nullopt, range("65536")},
        TextCase{u16, "-1", std::nullopt, range("-1")},
        TextCase{u16, "70000", std::nullopt, range("70000")},
        TextCase{u16, "0x10000", std::nullopt, range("65536")},
        TextCase{u16, "-$10", std::nullopt, range("-16")},
        TextCase{u16, "-2147483648", std::nullopt, range("-2147483648")},
        TextCase{u16, "2147483647", std::nullopt, range("2147483647")},
        TextCase{u16, "12 ", std::nullopt, invalid("12 ", "ATT")},
        TextCase{u16, "3.5", std::nullopt, invalid("3.5", "ATT")},
        TextCase{u16, "1e3", std::nullopt, invalid("1e3", "ATT")},
        TextCase{u16, "--5", std::nullopt, invalid("--5", "ATT")},
        TextCase{u16, "   ", std::nullopt, invalid("   ", "ATT")},
        TextCase{u16, "-", std::nullopt, invalid("-", "ATT")},
        TextCase{u16, "$", std::nullopt, invalid("$", "ATT")},
        TextCase{u16, "0x", std::nullopt, invalid("0x", "ATT")},
        TextCase{u16, "$-10", std::nullopt, invalid("$-10", "ATT")},
        TextCase{u16, "\t5", std::nullopt, invalid("\t5", "ATT")},
        TextCase{u16, "١٢", std::nullopt, invalid("١٢", "ATT")},
        TextCase{u16, "9999999999", std::nullopt, invalid("9999999999", "ATT")},
        TextCase{u16, "$80000000", std::nullopt, invalid("$80000000", "ATT")},
        TextCase{u16, "$FFFFFFFF", std::nullopt, invalid("$FFFFFFFF", "ATT")},
        TextCase{u16, "-2147483649", std::nullopt, invalid("-2147483649", "ATT")},
        TextCase{u16, "abc", std::nullopt, invalid("abc", "ATT")}, TextCase{i32, "-5", -5, ""},
        TextCase{i32, "", std::nullopt, ""}, TextCase{i32, "2147483647", 2147483647, ""},
        TextCase{i32, "-2147483648", -2147483647 - 1, ""},
        TextCase{i32, "-$80000000", -2147483647 - 1, ""},
        TextCase{i32, "$7FFFFFFF", 2147483647, ""},
        TextCase{i32, "2147483648", std::nullopt, invalid("2147483648", "AMOUNT_D")},
        TextCase{i32, "0000000000000000000012", 12, ""},
        TextCase{i32, "abc", std::nullopt, invalid("abc", "AMOUNT_D")}));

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
