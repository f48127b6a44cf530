/*
 * Writes rows as tab-separated clipboard text and reads such text back cell by cell. The reader
 * keeps a position in the text and two flags. nextRow passes over what is left of a row before it
 * starts the next. readCell takes a cell's quoted part and then its plain rest, and afterCell
 * takes the separator that follows.
 */
#include "TabSeparated.h"

namespace grid {

namespace {

constexpr char16_t tab = u'\t';
constexpr char16_t newline = u'\n';
constexpr char16_t carriageReturn = u'\r';
constexpr char16_t quote = u'"';

bool endsPlainText(char16_t c) {
    return c == tab || c == newline || c == carriageReturn;
}

QString quoted(const QString& cell) {
    // A cell with none of these characters is written as it is; a"b is written as "a""b".
    if (!cell.contains(QChar(tab)) && !cell.contains(QChar(newline)) &&
        !cell.contains(QChar(carriageReturn)) && !cell.contains(QChar(quote)))
        return cell;
    QString text = cell;
    text.replace(QChar(quote), QStringLiteral("\"\""));
    return QChar(quote) + text + QChar(quote);
}

} // namespace

QString toTabSeparated(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QChar(tab);
            text += quoted(row[i]);
        }
        // Each row ends with a line end, the last row too; the reader ignores a line end at the
        // very end.
        text += QChar(newline);
    }
    return text;
}

bool TabSeparatedReader::nextRow() {
    // Cells not yet read are passed over unbuilt, which leaves the position at the start of the
    // next row.
    while (inRow_ && cellsLeft_)
        readCell(nullptr);
    // For text that ends in a line end, the position is at the end after the last row, so no empty
    // row follows; empty text has no rows.
    inRow_ = at_ < text_.size();
    cellsLeft_ = inRow_;
    return inRow_;
}

bool TabSeparatedReader::nextCell(QString* cell) {
    if (!inRow_ || !cellsLeft_)
        return false;
    readCell(cell);
    return true;
}

void TabSeparatedReader::readCell(QString* cell) {
    const qsizetype n = text_.size();
    if (cell)
        cell->clear();
    if (at_ < n && text_[at_] == quote) {
        // Runs of text between quotes go in whole; a doubled quote is one quote of the cell.
        ++at_;
        while (at_ < n) {
            const qsizetype from = at_;
            while (at_ < n && text_[at_] != quote)
                ++at_;
            if (cell)
                cell->append(text_.sliced(from, at_ - from));
            // A quote that never closes makes the rest of the text the cell.
            if (at_ >= n)
                break;
            ++at_; // the quote
            if (at_ < n && text_[at_] == quote) {
                if (cell)
                    cell->append(QChar(quote));
                ++at_;
            } else {
                break;
            }
        }
    }
    // After a closing quote, the plain text up to the next tab or line end is added: "ab"cd reads
    // as abcd.
    const qsizetype from = at_;
    while (at_ < n && !endsPlainText(text_[at_].unicode()))
        ++at_;
    if (cell) {
        if (cell->isEmpty())
            *cell = text_.sliced(from, at_ - from).toString();
        else
            cell->append(text_.sliced(from, at_ - from));
    }
    if (cell)
        built_ += cell->size();
    afterCell();
}

void TabSeparatedReader::afterCell() {
    const qsizetype n = text_.size();
    if (at_ >= n) {
        cellsLeft_ = false;
        return;
    }
    const char16_t end = text_[at_++].unicode();
    if (end == tab)
        return;
    cellsLeft_ = false;
    // A CR LF pair counts as one line end; a lone CR or LF also ends the row.
    if (end == carriageReturn && at_ < n && text_[at_] == newline)
        ++at_;
}

QList<QStringList> fromTabSeparated(QStringView text) {
    QList<QStringList> rows;
    TabSeparatedReader reader(text);
    while (reader.nextRow()) {
        QStringList row;
        QString cell;
        while (reader.nextCell(&cell))
            row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace grid
