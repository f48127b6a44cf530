// Sets a field of every kind from arbitrary bytes as text and holds the outcome against a
// second, deliberately naive reading of the text rules written here. The two readings share no
// code, so a fault in either shows up as a disagreement, which aborts with the input saved.

#include "table/DataError.h"
#include "table/MemTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using table::FieldType;
using table::FieldValue;
using table::TableState;

constexpr int nameSize = 50;

// What the rules say a number field does with a text.
struct Expected {
    enum Kind { Null, Number, NotAnInteger } kind = NotAnInteger;
    long long number = 0;
};

std::string printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

[[noreturn]] void disagree(const char* what, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "\n*** %s\n    text: \"%s\"\n    %s\n", what, printable(text).c_str(),
                 printable(detail).c_str());
    std::abort();
}

bool allOf(std::string_view s, std::string_view alphabet) {
    return s.find_first_not_of(alphabet) == std::string_view::npos;
}

// The layout, read as a pattern: spaces* sign? ( decimal+ | prefix hex+ ), anchored at both
// ends. The magnitude is sized by its significant digits before anything is converted, and the
// conversion itself is left to the C library.
Expected readNumber(std::string_view text) {
    if (text.empty())
        return {Expected::Null, 0};

    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    static constexpr std::string_view decimal = "0123456789";
    static constexpr std::string_view hex = "0123456789abcdefABCDEF";
    int base = 10;
    std::string_view digits = rest;
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            base = 16;
            digits = rest.substr(prefix.size());
            break;
        }
    }
    if (digits.empty() || !allOf(digits, base == 16 ? hex : decimal))
        return {};

    std::string_view significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    // 2^31 has ten decimal and eight hexadecimal digits; anything longer cannot fit.
    if (significant.size() > (base == 16 ? 8u : 10u))
        return {};
    long long magnitude = significant.empty()
                              ? 0
                              : static_cast<long long>(
                                    std::strtoull(std::string(significant).c_str(), nullptr, base));
    long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return {};
    return {Expected::Number, value};
}

// Length of the character that starts at `at`, found by asking which scalar values the bytes
// could still encode: the lead byte fixes the length n of the sequence and the top bits of the
// value, every continuation byte six more, and the unread bytes leave a range. A sequence is
// well formed, and a prefix of one worth keeping together, while that range meets the values
// that take exactly n bytes, surrogates aside. An ill-formed stretch is its longest such prefix
// (at least one byte) and counts as one character, as a viewer shows it.
std::size_t characterLength(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    static constexpr long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    static constexpr long maximum[] = {0, 0x7F, 0x7FF, 0xFFFF, 0x10FFFF};
    unsigned char lead = byte(at);
    int n = lead < 0x80    ? 1
            : lead >= 0xF8 ? 0
            : lead >= 0xF0 ? 4
            : lead >= 0xE0 ? 3
            : lead >= 0xC0 ? 2
                           : 0;
    if (n <= 1)
        return 1;
    long bits = lead & (0x7F >> n);
    std::size_t keep = 1;
    for (int k = 1; k < n; ++k) {
        std::size_t i = at + static_cast<std::size_t>(k);
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80)
            break;
        bits = bits << 6 | (byte(i) & 0x3F);
        int unread = 6 * (n - 1 - k);
        long low = std::max(bits << unread, minimum[n]);
        long high = std::min(((bits + 1) << unread) - 1, maximum[n]);
        bool possible = low <= high && !(low >= 0xD800 && high <= 0xDFFF);
        if (!possible)
            break;
        keep = static_cast<std::size_t>(k) + 1;
    }
    return keep;
}

std::string firstCharacters(std::string_view s, int count) {
    std::size_t at = 0;
    for (int n = 0; n < count && at < s.size(); ++n)
        at += characterLength(s, at);
    return std::string(s.substr(0, at));
}

std::string notAnIntegerMessage(std::string_view text, const std::string& field) {
    return "'" + std::string(text) + "' is not a valid integer value for field '" + field + "'";
}

std::string outOfRangeMessage(long long number, const std::string& field) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "%.0f is not a valid value for field '%s'. The allowed range is %.0f to %.0f",
                  static_cast<double>(number), field.c_str(), 0.0, 65535.0);
    return buffer;
}

std::string describe(const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return "null";
    if (auto* n = std::get_if<std::int32_t>(&v))
        return std::to_string(*n);
    return "text \"" + std::get<std::string>(v) + "\"";
}

// One field of one kind, in a table whose one stored row holds `before`; the row is opened
// either for editing or as a new row, and the field is then set from the text.
void check(std::string_view text, FieldType type, const std::string& fieldName,
           const FieldValue& before, bool asNewRow) {
    table::MemTable t;
    table::Field& f = t.addField(fieldName, type, type == FieldType::Text ? nameSize : 0);
    t.open();
    t.append();
    f.setValue(before);
    t.post();
    FieldValue previous = before;
    if (asNewRow) {
        t.insert();
        previous = std::monostate{};
    } else {
        t.edit();
    }
    const TableState state = t.state();

    // What the rules expect: a stored value, or a refusal with this message.
    std::optional<FieldValue> taken;
    std::string refusal;
    if (type == FieldType::Text) {
        taken = firstCharacters(text, nameSize);
    } else {
        Expected e = readNumber(text);
        if (e.kind == Expected::Null)
            taken = std::monostate{};
        else if (e.kind == Expected::NotAnInteger)
            refusal = notAnIntegerMessage(text, fieldName);
        else if (type == FieldType::UInt16 && (e.number < 0 || e.number > 65535))
            refusal = outOfRangeMessage(e.number, fieldName);
        else
            taken = FieldValue(static_cast<std::int32_t>(e.number));
    }

    try {
        f.setAsText(text);
    } catch (const table::DataError& error) {
        if (taken)
            disagree("refused a text the rules take", text,
                     fieldName + ": expected " + describe(*taken) + ", got: " + error.message());
        // The whole message, a NUL byte of the text included: the error box shows all of it.
        if (error.message() != refusal)
            disagree("wrong refusal", text,
                     fieldName + ": expected <" + refusal + ">, got <" + error.message() + ">");
        if (f.value() != previous || t.state() != state || t.modified())
            disagree("a refusal changed the row", text,
                     fieldName + ": now " + describe(f.value()) + ", was " + describe(previous));
        t.post();
        if (t.valueAt(t.currentRow(), f.index()) != previous)
            disagree("a refusal reached the stored row", text, fieldName);
        return;
    }
    if (!taken)
        disagree("took a text the rules refuse", text,
                 fieldName + ": expected <" + refusal + ">, got " + describe(f.value()));
    if (f.value() != *taken)
        disagree("took the wrong value", text,
                 fieldName + ": expected " + describe(*taken) + ", got " + describe(f.value()));
    t.post();
    if (t.valueAt(t.currentRow(), f.index()) != *taken)
        disagree("stored a value other than the one set", text, fieldName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool asNewRow : {false, true}) {
        check(text, FieldType::Text, "NAME", FieldValue(std::string("Ополченец")), asNewRow);
        check(text, FieldType::Int32, "AMOUNT_A", FieldValue(std::int32_t{-7}), asNewRow);
        check(text, FieldType::UInt16, "ATT", FieldValue(std::int32_t{4242}), asNewRow);
    }
    return 0;
}
