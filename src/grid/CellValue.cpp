/*
 * Converts a stored field value into the QVariant the grid sorts on, and derives its shown text,
 * blankness and order from that variant. Anything that is not an int or qlonglong is handled as
 * text.
 */
#include "CellValue.h"

#include <string>
#include <variant>

namespace grid {

QVariant sortValue(const table::FieldValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return QVariant(static_cast<int>(*number));
    if (const auto* text = std::get_if<std::string>(&value))
        return QVariant(QString::fromStdString(*text));
    // Any other alternative of the field value yields an invalid QVariant, which isBlankValue
    // counts as empty.
    return {};
}

bool isNumberValue(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong;
}

QString shownText(const QVariant& value) {
    return isNumberValue(value) ? QString::number(value.toLongLong()) : value.toString();
}

bool isBlankValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    return !isNumberValue(value) && value.toString().isEmpty();
}

int compareValues(const QVariant& a, const QVariant& b) {
    const bool aNumber = isNumberValue(a);
    const bool bNumber = isNumberValue(b);
    if (aNumber && bNumber) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    const QString x = a.toString();
    const QString y = b.toString();
    const int order = x.compare(y, Qt::CaseInsensitive);
    // Texts that differ only in case are ordered by code unit: "ABC" sorts before "abc", since 'A'
    // is 65 and 'a' is 97.
    return order != 0 ? order : x.compare(y, Qt::CaseSensitive);
}

} // namespace grid
