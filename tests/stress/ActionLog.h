#pragma once

#include <QString>

#include <cstdio>

namespace randomuse {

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
