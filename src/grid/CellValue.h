#pragma once

#include "table/FieldValue.h"

#include <QString>
#include <QVariant>

namespace grid {

// A cell's value as the grid handles it (its sort value): a number (int or qlonglong), a text, or
// nothing for an empty cell. Everything the grid shows, sorts, filters or lists goes through the
// functions here, so a value reads and orders the same in the rows, the filter list, the custom
// filter and the filter bar.

QVariant sortValue(const table::FieldValue& value);

// Whether a value is a number rather than a text.
bool isNumberValue(const QVariant& value);

// The text a value shows as: numbers as plain decimals, texts as they are, nothing as empty.
QString shownText(const QVariant& value);

// Whether a value counts as an empty cell: nothing, or an empty text.
bool isBlankValue(const QVariant& value);

// The grid's sort order for two non-empty values: below, equal to or above 0. Numbers compare as
// numbers and come before texts; texts compare without regard to case first, then with it, so
// that the order is total.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace grid
