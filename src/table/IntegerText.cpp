/*
 * Parses a typed whole number in one pass: spaces, sign, base prefix, then digits gathered in 64
 * bits and held to the signed 32-bit range.
 */
#include "IntegerText.h"

#include <cstdint>

namespace table {

namespace {

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A letter above the base is refused: 'a' in base 10 gives 10, which is not below 10.
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int32_t> parseIntegerText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    int base = 10;
    std::string_view rest = text.substr(pos);
    // "0x" is tested before "x", so "0x1F" reads as 31.
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        pos += 2;
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        base = 16;
        pos += 1;
    }

    // A sign or prefix with no digits after it, or an empty text, is no number; trailing spaces
    // fail in the digit loop.
    if (pos == text.size())
        return std::nullopt;

    // The magnitude may reach 2^31 for the most negative value; anything beyond is refused
    // as soon as it is seen, so the accumulator never overflows.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        int digit = digitValue(text[pos], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }

    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    // "-2147483648" is taken, "2147483648" refused.
    if (magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

} // namespace table
