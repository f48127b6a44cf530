#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace table {

// Text fields measure their size in characters (code points), not bytes, so that a Cyrillic
// name of 50 letters fits a field of size 50. Each ill-formed stretch of bytes counts as one
// character, as it shows on screen.
std::size_t codePointCount(std::string_view utf8);

// The first maxCodePoints characters of the text, never cutting a character in two.
std::string truncateToCodePoints(std::string_view utf8, std::size_t maxCodePoints);

} // namespace table
