/*
 * Builds the two texts a number field raises in a DataError, quoting the refused value and the
 * field name.
 */
#include "FieldRefusalTexts.h"

namespace table {

// Example: text "abc" for field Cost gives 'abc' is not a valid integer value for field 'Cost'.
std::string invalidIntegerMessage(std::string_view text, std::string_view fieldName) {
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value for field '";
    message += fieldName;
    message += "'";
    return message;
}

// The numbers are always whole, so they print as plain integers ("70000", never "7e+04").
std::string outOfRangeMessage(std::int64_t value, std::string_view fieldName, std::int64_t min,
                              std::int64_t max) {
    std::string message = std::to_string(value);
    message += " is not a valid value for field '";
    message += fieldName;
    message += "'. The allowed range is ";
    message += std::to_string(min);
    message += " to ";
    message += std::to_string(max);
    return message;
}

} // namespace table
