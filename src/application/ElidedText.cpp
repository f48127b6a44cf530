#include "ElidedText.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace application {

namespace {

const QChar ellipsis(0x2026);

// The lines a text takes, counted no further than `limit` + 1.
int linesOf(const QString& text, const QFont& font, int width, int limit) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int count = 0;
    qsizetype from = 0;
    while (count <= limit) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        QTextLayout layout(text.mid(from, end < 0 ? -1 : end - from), font);
        layout.setTextOption(option);
        layout.beginLayout();
        int paragraphLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid() && count <= limit;
             line = layout.createLine()) {
            line.setLineWidth(width);
            ++paragraphLines;
            ++count;
        }
        layout.endLayout();
        if (paragraphLines == 0)
            ++count;
        if (end < 0)
            break;
        from = end + 1;
    }
    return count;
}

// Where a cut at `at` falls without splitting a surrogate pair.
qsizetype wholeCharacter(const QString& text, qsizetype at) {
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() &&
        text.at(at - 1).isHighSurrogate())
        return at - 1;
    return at;
}

// The first and last `kept` characters (about half each) with an ellipsis between.
QString keeping(const QString& text, qsizetype kept) {
    const qsizetype head = wholeCharacter(text, (kept + 1) / 2);
    const qsizetype tail = text.size() - wholeCharacter(text, text.size() - kept / 2);
    return text.left(head) + ellipsis + text.right(std::max<qsizetype>(0, tail));
}

} // namespace

QString elidedToLines(const QString& text, const QFont& font, int width, int lines) {
    width = std::max(width, 1);
    lines = std::max(lines, 1);
    // No character is narrower than a pixel that shows, so a longer text cannot fit: it need not
    // be laid out whole, which for a message quoting megabytes would take seconds.
    const qsizetype room = qsizetype(width + 1) * lines;
    if (text.size() <= room && linesOf(text, font, width, lines) <= lines)
        return text;
    qsizetype fits = 0;
    qsizetype tooMany = std::min(text.size(), room);
    while (tooMany - fits > 1) {
        const qsizetype kept = fits + (tooMany - fits) / 2;
        if (linesOf(keeping(text, kept), font, width, lines) <= lines)
            fits = kept;
        else
            tooMany = kept;
    }
    return keeping(text, fits);
}

QString breakableWords(const QString& text, int longest) {
    const QChar zeroWidthSpace(0x200B);
    QString broken;
    broken.reserve(text.size());
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QStringView word = QStringView(text).sliced(wordStart, i - wordStart);
        if (word.size() <= longest) {
            broken += word;
        } else {
            for (qsizetype k = 0; k < word.size(); ++k) {
                const QChar c = word.at(k);
                const bool joined = c.isLowSurrogate() || c.isMark();
                if (k > 0 && !joined)
                    broken += zeroWidthSpace;
                broken += c;
            }
        }
        if (i < text.size())
            broken += text.at(i);
        wordStart = i + 1;
    }
    return broken;
}

} // namespace application
