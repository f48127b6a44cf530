#pragma once

#include <QChar>
#include <QString>

namespace testsupport {

// A value pasted into a name as the README says it is taken, worked out apart from the program
// so that checks can hold the program to it: a tab or a line end (a Windows one counting once) is
// one space, any other control character is dropped.
inline QString pastedName(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QString name;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            name += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control)
            name += c;
    }
    return name;
}

} // namespace testsupport
