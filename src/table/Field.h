#pragma once

#include "FieldValue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace table {

class MemTable;

enum class FieldType {
    AutoInc, // the table's own record number RecId
    Text,    // UTF-8 text of at most `size` characters
    Int32,   // signed 32-bit integer
    UInt16,  // unsigned 16-bit integer, 0 to 65535
};

// The definition of a field and everything a copy of the table carries over with it.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::Int32;
    int size = 0; // characters, for text fields
    std::string displayLabel;
    int displayWidth = 0;
    std::string editMask;
    bool visible = true;
};

// A typed field of a table, bound to that table's current row: reading gives the value shown
// for the current row (its pending value while it is being edited), writing sets the pending
// value. An empty number reads as 0, an empty text as "".
class Field {
public:
    Field(MemTable& table, int index, FieldDef def);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const FieldDef& def() const { return def_; }
    const std::string& name() const { return def_.name; }
    // The name in lower case: names are matched without regard to case.
    const std::string& key() const { return key_; }
    FieldType type() const { return def_.type; }
    int index() const { return index_; }
    bool isNumeric() const { return def_.type != FieldType::Text; }
    MemTable& table() const { return table_; }

    const FieldValue& value() const;
    bool isNull() const;
    std::int32_t asInteger() const;
    std::string asText() const;

    // Raise DataError with the field layer's messages when the value is refused; a refused
    // value leaves the field as it was.
    void setAsInteger(std::int64_t value);
    void setAsText(std::string_view text);
    void clear();
    void setValue(const FieldValue& value);

    // What the field would store for `text`, or a DataError; stores nothing.
    FieldValue valueFromText(std::string_view text) const;

    // The lowest and highest number the field takes.
    std::int64_t minValue() const;
    std::int64_t maxValue() const;

private:
    FieldValue checkedInteger(std::int64_t value) const;

    MemTable& table_;
    int index_;
    FieldDef def_;
    std::string key_;
};

bool sameFieldName(std::string_view a, std::string_view b);
// A field name in lower case, as Field::key() gives it.
std::string fieldKey(std::string_view name);

} // namespace table
