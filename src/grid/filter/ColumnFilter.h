#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace grid {

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Blank,
    NotBlank,
    Like, // % stands for any run of characters, _ for one; without regard to case
    NotLike,
};

// Whether the operator compares with a value (the blank tests do not).
bool takesOperand(FilterOperator op);
// How the operator reads in the filter dialog ("is less than").
QString operatorName(FilterOperator op);

enum class FilterJoin { And, Or };

// One test of a cell's value. The operand is a number (qlonglong) for a number column and a
// text for a text column; it is unused by the blank tests.
struct FilterCondition {
    FilterOperator op = FilterOperator::Equal;
    QVariant operand;

    friend bool operator==(const FilterCondition&, const FilterCondition&) = default;
};

// What a column lets through: one condition, or two joined by and / or. It judges a cell by its
// sort value (TableModel::SortValueRole: a number, a text, or nothing for an empty cell).
//
// Values compare in the grid's sort order (CellValue.h), so "is less than" means "sorts before". An
// empty cell (no value, or an empty text) only passes "is blank" and the negative tests, "does not
// equal" and "is not like": it has no order against a value.
class ColumnFilter {
public:
    static ColumnFilter equalTo(const QVariant& value);
    static ColumnFilter blanks();
    static ColumnFilter nonBlanks();
    static ColumnFilter custom(FilterCondition first, std::optional<FilterCondition> second = {},
                               FilterJoin join = FilterJoin::And);

    const FilterCondition& first() const { return first_; }
    const std::optional<FilterCondition>& second() const { return second_; }
    FilterJoin join() const { return join_; }
    // A single condition of this operator, and nothing else.
    bool isOnly(FilterOperator op) const { return !second_ && first_.op == op; }

    bool accepts(const QVariant& value) const;
    // In words, for the filter bar: "(Атакует > 0)", "((Тип юнита like 'К%') OR (Атакует = 5))".
    QString describe(const QString& caption) const;

    friend bool operator==(const ColumnFilter&, const ColumnFilter&) = default;

private:
    ColumnFilter() = default;

    FilterCondition first_;
    std::optional<FilterCondition> second_;
    FilterJoin join_ = FilterJoin::And;
};

} // namespace grid
