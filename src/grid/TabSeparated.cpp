#include "TabSeparated.h"

#include <utility>

namespace grid {

namespace {

const QChar tab = QLatin1Char('\t');
const QChar newline = QLatin1Char('\n');
const QChar carriageReturn = QLatin1Char('\r');
const QChar quote = QLatin1Char('"');

QString quoted(const QString& cell) {
    if (!cell.contains(tab) && !cell.contains(newline) && !cell.contains(carriageReturn) &&
        !cell.contains(quote))
        return cell;
    QString text = cell;
    text.replace(quote, QStringLiteral("\"\""));
    return quote + text + quote;
}

} // namespace

QString toTabSeparated(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += tab;
            text += quoted(row[i]);
        }
        text += newline;
    }
    return text;
}

QList<QStringList> fromTabSeparated(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool rowStarted = false;
    bool atCellStart = true;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == quote && atCellStart) {
            // A quoted cell runs to the quote that is not doubled; what follows it before the next
            // tab or line end is taken as it stands.
            for (++i; i < n; ++i) {
                if (text[i] != quote) {
                    cell += text[i];
                } else if (i + 1 < n && text[i + 1] == quote) {
                    cell += quote;
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            rowStarted = true;
            atCellStart = false;
        } else if (c == tab) {
            row.append(std::exchange(cell, QString()));
            rowStarted = true;
            atCellStart = true;
            ++i;
        } else if (c == carriageReturn || c == newline) {
            row.append(std::exchange(cell, QString()));
            rows.append(std::exchange(row, QStringList()));
            rowStarted = false;
            atCellStart = true;
            i += (c == carriageReturn && i + 1 < n && text[i + 1] == newline) ? 2 : 1;
        } else {
            cell += c;
            rowStarted = true;
            atCellStart = false;
            ++i;
        }
    }
    if (rowStarted) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace grid
