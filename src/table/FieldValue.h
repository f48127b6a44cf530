#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace table {

// A field's value: empty (null), a whole number, or UTF-8 text.
using FieldValue = std::variant<std::monostate, std::int32_t, std::string>;

inline bool isNull(const FieldValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

} // namespace table
