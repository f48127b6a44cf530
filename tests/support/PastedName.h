#pragma once

#include <QChar>
#include <QString>

namespace testsupport {

// A value pasted into a name as the README says it is taken, worked out apart from the program
// so that checks can hold the program to it: a tab or a line end (a Windows one counting once) is
// one space, any other control character is dropped, and so is half of a surrogate pair.
inline QString pastedName(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            name += QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            name += text.mid(i, 2);
            ++i;
        } else if (c.category() != QChar::Other_Control && !c.isSurrogate()) {
            name += c;
        }
    }
    return name;
}

} // namespace testsupport
