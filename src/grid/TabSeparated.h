#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace grid {

// Rows of cells as text, the way spreadsheets put them on the clipboard: cells separated by tabs,
// rows by line ends. A cell that holds a tab, a line end or a double quote is quoted, its quotes
// doubled.
QString toTabSeparated(const QList<QStringList>& rows);

// Reads text as a spreadsheet pastes it, one cell at a time and only as far as it is asked to:
// Windows or Unix line ends (or a lone carriage return), a line end at the very end ignored; a
// cell that starts with a double quote runs to its closing quote, tabs and line ends included,
// with doubled quotes read as one, and what follows the closing quote up to the next tab or line
// end is kept. Every row has at least one cell; empty text has no rows.
//
// A cell that is skipped is passed over without being built, and a row left unfinished is passed
// over the same way: what the reader keeps is the cell it was asked for, nothing else. It reads
// the text in place, which must outlive it.
class TabSeparatedReader {
public:
    explicit TabSeparatedReader(QStringView text)
        : text_(text) {}

    // Moves to the start of the next row, passing over what is left of the present one: false
    // when there is none.
    bool nextRow();
    // The present row's next cell, into `cell`, or passed over when `cell` is null: false when the
    // row has no cell left (`cell` is left as it was).
    bool nextCell(QString* cell);

    // How far into the text the reader has gone, and how many characters it has put into cells:
    // what reading has cost.
    qsizetype position() const { return at_; }
    qsizetype built() const { return built_; }

private:
    // Passes over a cell, building it into `cell` unless that is null.
    void readCell(QString* cell);
    // After a cell: a tab leads to another cell of the row, a line end or the end of the text
    // ends the row.
    void afterCell();

    QStringView text_;
    qsizetype at_ = 0;
    bool inRow_ = false;
    bool cellsLeft_ = false;
    qsizetype built_ = 0;
};

// Every row and cell of `text`, read as TabSeparatedReader reads it.
QList<QStringList> fromTabSeparated(QStringView text);

} // namespace grid
