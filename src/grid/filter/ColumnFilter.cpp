/*
 * Evaluates and prints column filters. A ColumnFilter holds one or two FilterConditions and an
 * and/or join; accepts() runs each condition through holds(), and describe() renders them in an
 * SQL-like form. holds() settles blank values first, because only the blank tests and the negative
 * tests let them pass. Other values are either compared with compareValues or matched against
 * their shown text by like(). Each public maker builds its filter through custom().
 */
#include "ColumnFilter.h"

#include "grid/CellValue.h"

#include <QList>

#include <utility>

namespace grid {

namespace {

// SQL's LIKE: % matches any run of characters, _ exactly one. Characters, not UTF-16 units, so
// that _ takes a character outside the Basic Multilingual Plane whole.
bool like(const QString& text, const QString& pattern) {
    // Both sides are case-folded, so the match ignores case.
    const QList<uint> s = text.toCaseFolded().toUcs4();
    const QList<uint> p = pattern.toCaseFolded().toUcs4();
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype star = -1;  // the pattern position after the last %
    qsizetype resume = 0; // where in the text that % took up matching
    // This is a greedy match that backtracks to the last %. Example: 'abcd' against 'a%d' matches
    // a, records star=2 and resume=1, retries d at b and then at c, and finally matches d, ending
    // with j at the end of the pattern, so the result is true.
    while (i < s.size()) {
        if (j < p.size() && p[j] == '%') {
            star = ++j;
            resume = i;
        } else if (j < p.size() && (p[j] == '_' || p[j] == s[i])) {
            ++i;
            ++j;
        } else if (star >= 0) {
            // Let the last % take one more character and try again from there.
            j = star;
            i = ++resume;
        } else {
            return false;
        }
    }
    // Trailing % match the empty rest of the text; any other leftover pattern means the text ran
    // out. Example: 'ab' against 'ab_' fails, and an empty pattern matches only an empty text.
    while (j < p.size() && p[j] == '%')
        ++j;
    return j == p.size();
}

bool holds(const FilterCondition& c, const QVariant& value) {
    const bool blank = isBlankValue(value);
    switch (c.op) {
    case FilterOperator::Blank:
        return blank;
    case FilterOperator::NotBlank:
        return !blank;
    case FilterOperator::NotEqual:
        // A blank value passes NotEqual and NotLike without being compared.
        return blank || compareValues(value, c.operand) != 0;
    case FilterOperator::NotLike:
        return blank || !like(shownText(value), c.operand.toString());
    default:
        break;
    }
    // Every remaining test needs an order or a text, so a blank value fails all of them.
    if (blank)
        return false;
    switch (c.op) {
    case FilterOperator::Equal:
        return compareValues(value, c.operand) == 0;
    case FilterOperator::Less:
        return compareValues(value, c.operand) < 0;
    case FilterOperator::LessOrEqual:
        return compareValues(value, c.operand) <= 0;
    case FilterOperator::Greater:
        return compareValues(value, c.operand) > 0;
    case FilterOperator::GreaterOrEqual:
        return compareValues(value, c.operand) >= 0;
    case FilterOperator::Like:
        return like(shownText(value), c.operand.toString());
    default:
        return false;
    }
}

QString symbol(FilterOperator op) {
    switch (op) {
    case FilterOperator::Equal:
        return QStringLiteral("=");
    case FilterOperator::NotEqual:
        return QStringLiteral("<>");
    case FilterOperator::Less:
        return QStringLiteral("<");
    case FilterOperator::LessOrEqual:
        return QStringLiteral("<=");
    case FilterOperator::Greater:
        return QStringLiteral(">");
    case FilterOperator::GreaterOrEqual:
        return QStringLiteral(">=");
    case FilterOperator::Blank:
        return QStringLiteral("is blank");
    case FilterOperator::NotBlank:
        return QStringLiteral("is not blank");
    case FilterOperator::Like:
        return QStringLiteral("like");
    case FilterOperator::NotLike:
        return QStringLiteral("not like");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString operandText(const QVariant& operand) {
    // Numbers print as the grid shows them, without quotes. Anything else is quoted SQL-style with
    // inner quotes doubled, e.g. it's becomes 'it''s'.
    if (isNumberValue(operand))
        return shownText(operand);
    QString text = operand.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString describeCondition(const FilterCondition& c, const QString& caption) {
    // Example: caption Price with Greater 10 gives (Price > 10); Blank takes no operand and gives
    // (Price is blank).
    QString text = QLatin1Char('(') + caption + QLatin1Char(' ') + symbol(c.op);
    if (takesOperand(c.op))
        text += QLatin1Char(' ') + operandText(c.operand);
    return text + QLatin1Char(')');
}

} // namespace

bool takesOperand(FilterOperator op) {
    return op != FilterOperator::Blank && op != FilterOperator::NotBlank;
}

QString operatorName(FilterOperator op) {
    switch (op) {
    case FilterOperator::Equal:
        return QStringLiteral("equals");
    case FilterOperator::NotEqual:
        return QStringLiteral("does not equal");
    case FilterOperator::Less:
        return QStringLiteral("is less than");
    case FilterOperator::LessOrEqual:
        return QStringLiteral("is less than or equal to");
    case FilterOperator::Greater:
        return QStringLiteral("is greater than");
    case FilterOperator::GreaterOrEqual:
        return QStringLiteral("is greater than or equal to");
    case FilterOperator::Blank:
        return QStringLiteral("is blank");
    case FilterOperator::NotBlank:
        return QStringLiteral("is not blank");
    case FilterOperator::Like:
        return QStringLiteral("is like");
    case FilterOperator::NotLike:
        return QStringLiteral("is not like");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ColumnFilter ColumnFilter::equalTo(const QVariant& value) {
    return custom({FilterOperator::Equal, value});
}

ColumnFilter ColumnFilter::blanks() {
    return custom({FilterOperator::Blank, {}});
}

ColumnFilter ColumnFilter::nonBlanks() {
    return custom({FilterOperator::NotBlank, {}});
}

ColumnFilter ColumnFilter::custom(FilterCondition first, std::optional<FilterCondition> second,
                                  FilterJoin join) {
    ColumnFilter f;
    f.first_ = std::move(first);
    f.second_ = std::move(second);
    f.join_ = join;
    return f;
}

bool ColumnFilter::accepts(const QVariant& value) const {
    const bool a = holds(first_, value);
    if (!second_)
        return a;
    // Evaluation short-circuits: with Or the second condition is skipped when the first passed,
    // and with And it is skipped when the first failed.
    return join_ == FilterJoin::And ? a && holds(*second_, value) : a || holds(*second_, value);
}

QString ColumnFilter::describe(const QString& caption) const {
    const QString first = describeCondition(first_, caption);
    if (!second_)
        return first;
    const QString join =
        join_ == FilterJoin::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    // Two conditions are wrapped once more as a whole, e.g. ((A > 1) OR (A = 5)).
    return QLatin1Char('(') + first + join + describeCondition(*second_, caption) +
           QLatin1Char(')');
}

} // namespace grid
