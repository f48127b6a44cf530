#include "CodePointLimit.h"

namespace grid {

namespace {

int codePoints(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// The length in UTF-16 units of the character that ends just before `end`.
qsizetype unitsBefore(const QString& text, qsizetype end) {
    if (end >= 2 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate())
        return 2;
    return 1;
}

} // namespace

CodePointLimit::CodePointLimit(int maxCodePoints, QObject* parent)
    : QValidator(parent)
    , max_(maxCodePoints < 0 ? 0 : maxCodePoints) {}

QValidator::State CodePointLimit::validate(QString& input, int& pos) const {
    int excess = codePoints(input) - max_;
    if (excess <= 0)
        return Acceptable;
    // What was just typed or pasted ends at the cursor: drop its last characters first.
    qsizetype cursor = pos < 0 ? 0 : (pos > input.size() ? input.size() : pos);
    while (excess > 0 && cursor > 0) {
        qsizetype units = unitsBefore(input, cursor);
        input.remove(cursor - units, units);
        cursor -= units;
        --excess;
    }
    while (excess > 0 && !input.isEmpty()) {
        qsizetype units = unitsBefore(input, input.size());
        input.chop(units);
        --excess;
    }
    pos = static_cast<int>(cursor);
    return Acceptable;
}

} // namespace grid
