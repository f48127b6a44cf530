#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace table {

// The two refusals of a number field, worded as the user has always seen them.
std::string invalidIntegerMessage(std::string_view text, std::string_view fieldName);
std::string outOfRangeMessage(std::int64_t value, std::string_view fieldName, std::int64_t min,
                              std::int64_t max);

} // namespace table
