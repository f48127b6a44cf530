#include "TextFieldRule.h"

#include <algorithm>
#include <limits>

namespace grid {

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Appends what the rule keeps of `text` to `kept`, at most `room` code points of it; returns how
// many code points it appended.
int appendName(QString& kept, QStringView text, int room) {
    int count = 0;
    for (qsizetype i = 0; i < text.size() && count < room; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            kept += QLatin1Char(' ');
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            kept += text.sliced(i, 2);
            ++i;
        } else if (isControl(c) || QChar::isSurrogate(c)) {
            continue;
        } else {
            kept += QChar(c);
        }
        ++count;
    }
    return count;
}

int codePoints(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// The code points a field of this size has room for; 0 is a field without a limit.
int roomIn(int maxCodePoints) {
    return maxCodePoints > 0 ? maxCodePoints : std::numeric_limits<int>::max();
}

} // namespace

QString nameCharacters(QStringView text) {
    return nameText(text, 0);
}

QString nameText(QStringView text, int maxCodePoints) {
    QString kept;
    kept.reserve(maxCodePoints > 0 ? std::min<qsizetype>(text.size(), 2 * maxCodePoints)
                                   : text.size());
    appendName(kept, text, roomIn(maxCodePoints));
    return kept;
}

TextFieldRule::TextFieldRule(int maxCodePoints, QObject* parent)
    : QValidator(parent)
    , max_(std::max(maxCodePoints, 0)) {}

QValidator::State TextFieldRule::validate(QString& input, int& pos) const {
    qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
    // The cursor never stands inside a character.
    if (cursor > 0 && cursor < input.size() && input[cursor - 1].isHighSurrogate() &&
        input[cursor].isLowSurrogate())
        ++cursor;
    // The text after the cursor keeps its place; what was just typed before it gives way.
    QString after;
    const int room = roomIn(max_);
    const int afterCount = appendName(after, QStringView(input).sliced(cursor), room);
    QString kept;
    kept.reserve(input.size());
    appendName(kept, QStringView(input).first(cursor), room - afterCount);
    const qsizetype keptCursor = kept.size();
    kept += after;
    if (kept != input)
        input = kept;
    pos = static_cast<int>(keptCursor);
    return Acceptable;
}

QString TextFieldRule::admit(QStringView arriving, QStringView current,
                             QStringView replaced) const {
    const int room = max_ > 0 ? max_ - codePoints(current) + codePoints(replaced) : roomIn(max_);
    QString kept;
    if (room > 0)
        appendName(kept, arriving, room);
    return kept;
}

} // namespace grid
