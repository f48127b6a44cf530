#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace table {

// Reads a whole number as a user types it for a number field: leading spaces, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X", up to the end.
// Returns nothing for any other text and for numbers outside the signed 32-bit range.
std::optional<std::int32_t> parseIntegerText(std::string_view text);

} // namespace table
