#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace table {

// The texts a number field refuses a value with, one per reason. The user reads them in the
// error box, so their wording is part of the program's interface: the tests hold them word for
// word.
std::string invalidIntegerMessage(std::string_view text, std::string_view fieldName);
std::string outOfRangeMessage(std::int64_t value, std::string_view fieldName, std::int64_t min,
                              std::int64_t max);

} // namespace table
