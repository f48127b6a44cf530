#pragma once

#include <QString>

#include <cstdio>

namespace randomuse {

// A text as the log shows it: its size, and its start with the invisible made visible (tabs and
// line ends as escapes, other control characters and halves of surrogate pairs by number).
inline QString described(const QString& text) {
    QString start;
    for (qsizetype i = 0; i < text.size() && i < 60; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t'))
            start += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            start += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            start += QStringLiteral("\\r");
        else if (c.category() == QChar::Other_Control || c.isSurrogate())
            start += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            start += c;
    }
    return QStringLiteral("%1 characters '%2%3'")
        .arg(text.size())
        .arg(start, text.size() > 60 ? QStringLiteral("…") : QString());
}

// What the current action did, in words: named by a failure, and printed as it happens when
// the run is traced.
class ActionLog {
public:
    explicit ActionLog(bool trace)
        : trace_(trace) {}

    void clear() { text_.clear(); }
    void add(const QString& what) {
        if (!text_.isEmpty())
            text_ += QStringLiteral(", ");
        text_ += what;
        if (trace_)
            std::fprintf(stderr, "  %s\n", qPrintable(what));
    }
    // An error box the action brought up.
    void box(const QString& box) const {
        if (trace_)
            std::fprintf(stderr, "    box: %s\n", qPrintable(box));
    }
    const QString& text() const { return text_; }

private:
    bool trace_;
    QString text_;
};

} // namespace randomuse
