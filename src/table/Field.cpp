/*
 * Converts between the values a table stores and the numbers and text callers read and write.
 * Reads take the current row's value from MemTable::currentValue. Writes are converted and checked
 * here, then handed to MemTable::setCurrentValue, which may still refuse them. Number fields parse
 * text with parseIntegerText and keep to minValue and maxValue; text fields are cut to their size.
 */
#include "Field.h"

#include "DataError.h"
#include "FieldRefusalTexts.h"
#include "IntegerText.h"
#include "MemTable.h"
#include "Utf8.h"

#include <limits>

namespace table {

Field::Field(MemTable& table, int index, FieldDef def)
    : table_(table)
    , index_(index)
    , def_(std::move(def))
    , key_(fieldKey(def_.name)) {}

const FieldValue& Field::value() const {
    return table_.currentValue(index_);
}

bool Field::isNull() const {
    return table::isNull(value());
}

std::int32_t Field::asInteger() const {
    const FieldValue& v = value();
    if (auto* number = std::get_if<std::int32_t>(&v))
        return *number;
    if (auto* text = std::get_if<std::string>(&v)) {
        if (text->empty())
            return 0;
        if (auto parsed = parseIntegerText(*text))
            return *parsed;
        // Stored text that is no number raises the same refusal a write would, and no range check
        // is made when reading.
        throw DataError(invalidIntegerMessage(*text, def_.name));
    }
    return 0;
}

std::string Field::asText() const {
    const FieldValue& v = value();
    if (auto* number = std::get_if<std::int32_t>(&v))
        return std::to_string(*number);
    if (auto* text = std::get_if<std::string>(&v))
        return *text;
    return {};
}

std::int64_t Field::minValue() const {
    return def_.type == FieldType::UInt16 ? 0 : std::numeric_limits<std::int32_t>::min();
}

std::int64_t Field::maxValue() const {
    return def_.type == FieldType::UInt16 ? std::numeric_limits<std::uint16_t>::max()
                                          : std::numeric_limits<std::int32_t>::max();
}

FieldValue Field::checkedInteger(std::int64_t value) const {
    // Example: 70000 for a UInt16 field is refused and nothing is stored.
    if (value < minValue() || value > maxValue())
        throw DataError(outOfRangeMessage(value, def_.name, minValue(), maxValue()));
    return static_cast<std::int32_t>(value);
}

FieldValue Field::valueFromText(std::string_view text) const {
    // A text field refuses nothing: it keeps the first `size` characters, and an empty text stays
    // "" rather than null.
    if (def_.type == FieldType::Text)
        return truncateToCodePoints(text, static_cast<std::size_t>(def_.size));
    if (text.empty())
        return std::monostate{};
    auto parsed = parseIntegerText(text);
    if (!parsed)
        throw DataError(invalidIntegerMessage(text, def_.name));
    return checkedInteger(*parsed);
}

void Field::setAsInteger(std::int64_t value) {
    // A text field stores the number's decimal digits.
    if (def_.type == FieldType::Text) {
        table_.setCurrentValue(index_, std::to_string(value));
        return;
    }
    table_.setCurrentValue(index_, checkedInteger(value));
}

void Field::setAsText(std::string_view text) {
    table_.setCurrentValue(index_, valueFromText(text));
}

void Field::clear() {
    table_.setCurrentValue(index_, std::monostate{});
}

// A number written to a text field becomes its digits; a text written to a number field is parsed
// and range-checked.
void Field::setValue(const FieldValue& value) {
    if (auto* number = std::get_if<std::int32_t>(&value))
        setAsInteger(*number);
    else if (auto* text = std::get_if<std::string>(&value))
        setAsText(*text);
    else
        clear();
}

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

// Only ASCII letters fold, the same folding fieldKey uses.
bool sameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string fieldKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        c = lowerAscii(c);
    return key;
}

} // namespace table
