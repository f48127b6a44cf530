#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace grid {

// Rows of cells as text, the way spreadsheets put them on the clipboard: cells separated by tabs,
// rows by line ends. A cell that holds a tab, a line end or a double quote is quoted, its quotes
// doubled.
QString toTabSeparated(const QList<QStringList>& rows);

// Reads text as a spreadsheet pastes it: Windows or Unix line ends, a line end at the very end
// ignored; a cell that starts with a double quote runs to its closing quote, tabs and line ends
// included, with doubled quotes read as one. Empty text gives no rows.
QList<QStringList> fromTabSeparated(const QString& text);

} // namespace grid
