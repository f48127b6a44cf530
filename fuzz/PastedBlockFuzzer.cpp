// Reads arbitrary bytes as a block pasted into a grid, and checks three things of it; any failure
// aborts with the input saved.
//
// 1. The tab-separated reader (TabSeparated.h): every row has a cell; writing what it read and
//    reading that again gives the same cells; and a reader asked for only some cells (passing
//    over the others and the rest of rows) gives exactly those cells of the whole reading, builds
//    nothing else, and reads the text no further than the rows it was asked for.
// 2. Writing, then reading: the bytes split into rows and cells by the ASCII record and unit
//    separators are cells of any content (tabs, line ends, quotes); written as a spreadsheet
//    writes them, they read back the same.
// 3. The block fed into a table through the grid's paste (PastedBlock.h), over a model of four
//    rows and four columns (a name, a 16-bit and a 32-bit number, and a read-only column): the
//    table ends with exactly the values a second, naive reading of the rules written here gives,
//    stops at the same refused value, and keeps its four rows; no name holds a control character
//    or more than 50 characters.

#include "support/PastedName.h"

#include "grid/PastedBlock.h"
#include "grid/TabSeparated.h"
#include "grid/TableModel.h"
#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = QList<QStringList>;
using table::FieldValue;
using testsupport::pastedName;

constexpr int nameSize = 50;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "\n*** %s\n    %s\n", what, qPrintable(detail.left(2000)));
    std::abort();
}

QString shown(const Rows& rows) {
    QStringList lines;
    for (const QStringList& row : rows)
        lines << QLatin1Char('[') + row.join(QStringLiteral("|")) + QLatin1Char(']');
    return lines.join(QLatin1Char(' '));
}

// --- 1. the reader ---------------------------------------------------------------------------

void checkReader(const QString& text, std::uint8_t pattern) {
    const Rows rows = grid::fromTabSeparated(text);
    qsizetype lineEnds = 0;
    for (const QChar c : text)
        lineEnds += c == QLatin1Char('\n') || c == QLatin1Char('\r');
    if (rows.size() > lineEnds + 1)
        fail("more rows than lines", shown(rows));
    for (const QStringList& row : rows)
        if (row.isEmpty())
            fail("a row without a cell", shown(rows));
    if (grid::fromTabSeparated(grid::toTabSeparated(rows)) != rows)
        fail("written and read again, the cells differ", shown(rows));

    // Some cells of some rows, as a paste asks for them: the first `wanted` rows, and of each
    // the first `cells`, every other one of them passed over.
    const int wanted = 1 + pattern % 5;
    const int cells = 1 + (pattern / 5) % 6;
    const bool alternate = pattern & 0x80;
    grid::TabSeparatedReader reader(text);
    qsizetype built = 0;
    qsizetype position = 0;
    QString cell;
    for (int r = 0; r < wanted; ++r) {
        if (!reader.nextRow()) {
            if (r != rows.size())
                fail("the reader ran out of rows early", QString::number(r));
            break;
        }
        if (reader.position() < position)
            fail("the reader went back");
        position = reader.position();
        const QStringList& whole = rows.at(r);
        for (int c = 0; c < cells; ++c) {
            const bool read = !alternate || c % 2 == 0;
            if (!reader.nextCell(read ? &cell : nullptr)) {
                if (c != whole.size())
                    fail("a row read in part has fewer cells", QString::number(c));
                break;
            }
            if (c >= whole.size())
                fail("a row read in part has more cells", QString::number(c));
            if (read) {
                if (cell != whole.at(c))
                    fail("a cell read alone differs", cell + QStringLiteral(" / ") + whole.at(c));
                built += cell.size();
            }
        }
    }
    if (reader.built() != built)
        fail("the reader built cells it was not asked for",
             QStringLiteral("%1 built, %2 asked for").arg(reader.built()).arg(built));
    // No further than the end of the last row asked for: the rows after it are never read.
    if (rows.size() > wanted) {
        grid::TabSeparatedReader probe(text);
        for (int r = 0; r <= wanted; ++r)
            probe.nextRow();
        if (reader.position() > probe.position())
            fail("the reader read past the rows asked for");
    }
}

// --- 2. writing, then reading -----------------------------------------------------------------

void checkWritten(const QString& text) {
    Rows rows;
    for (const QString& line : text.split(QChar(0x1E)))
        rows << line.split(QChar(0x1F));
    const QString written = grid::toTabSeparated(rows);
    const Rows read = grid::fromTabSeparated(written);
    if (read != rows)
        fail("cells written do not read back", shown(rows) + QStringLiteral(" -> ") + shown(read));
}

// --- 3. a table fed through the paste ---------------------------------------------------------

const char* const fieldNames[] = {"NAME", "COUNT", "AMOUNT", "FIXED"};
const QString captions[] = {QStringLiteral("Name"), QStringLiteral("Count"),
                            QStringLiteral("Amount"), QStringLiteral("Fixed")};

struct Sheet {
    Sheet() {
        table.addField("NAME", table::FieldType::Text, nameSize);
        table.addField("COUNT", table::FieldType::UInt16);
        table.addField("AMOUNT", table::FieldType::Int32);
        table.addField("FIXED", table::FieldType::Int32);
        table.open();
        for (int row = 0; row < 4; ++row) {
            table.append();
            table.fieldByName("NAME").setAsText("Unit " + std::to_string(row));
            table.fieldByName("COUNT").setAsInteger(row);
            table.fieldByName("AMOUNT").setAsInteger(-row);
            table.fieldByName("FIXED").setAsInteger(100 + row);
            table.post();
        }
        table.first();
        for (int c = 0; c < 4; ++c)
            model.addColumn({captions[c], QString::fromLatin1(fieldNames[c]), c < 3});
        model.setTable(&table);
    }

    std::vector<std::vector<FieldValue>> values() const {
        std::vector<std::vector<FieldValue>> all;
        for (int row = 0; row < table.rowCount(); ++row) {
            std::vector<FieldValue> one;
            for (int f = 0; f < table.fieldCount(); ++f)
                one.push_back(table.valueAt(row, f));
            all.push_back(one);
        }
        return all;
    }

    table::MemTable table{"fuzz"};
    grid::TableModel model;
};

QString describe(const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return QStringLiteral("null");
    if (auto* n = std::get_if<std::int32_t>(&v))
        return QString::number(*n);
    return QStringLiteral("text \"%1\"").arg(QString::fromStdString(std::get<std::string>(v)));
}

void checkPaste(const QString& text, std::uint8_t pattern) {
    Sheet sheet;
    // Down the rows from one of them, in one of two orders, along the columns from one of them.
    grid::PasteArea area;
    const int firstRow = pattern % 4;
    for (int r = firstRow; r < 4; ++r)
        area.rows.push_back((pattern & 0x10) ? 3 - r + firstRow : r);
    for (int c = (pattern / 4) % 4; c < 4; ++c)
        area.columns.push_back(c);

    // What the rules make of the block, read whole.
    std::vector<std::vector<FieldValue>> expected = sheet.values();
    std::optional<grid::RefusedValue> refusal;
    Rows lines = grid::fromTabSeparated(text);
    QStringList landing;
    for (const int c : area.columns)
        landing << captions[c];
    if (!lines.isEmpty() && lines.front() == landing)
        lines.removeFirst();
    int current = sheet.table.currentRow();
    for (std::size_t i = 0; i < area.rows.size() && i < std::size_t(lines.size()) && !refusal;
         ++i) {
        const int row = area.rows[i];
        current = row;
        const QStringList& cells = lines.at(qsizetype(i));
        for (std::size_t j = 0; j < area.columns.size() && j < std::size_t(cells.size()); ++j) {
            const int column = area.columns[j];
            if (column == 3)
                continue;
            const table::Field& field = sheet.table.field(column + 1);
            QString value = cells.at(qsizetype(j));
            if (column == 0)
                value = pastedName(value);
            try {
                expected[std::size_t(row)][std::size_t(field.index())] =
                    field.valueFromText(value.toStdString());
            } catch (const table::DataError& error) {
                refusal = grid::RefusedValue{row, column, value, error.message()};
                break;
            }
        }
    }

    grid::TabSeparatedReader reader(text);
    const std::optional<grid::RefusedValue> refused = grid::pasteBlock(reader, area, sheet.model);
    if (refused.has_value() != refusal.has_value())
        fail(refused ? "refused a block the rules take" : "took a block the rules refuse",
             refused ? QString::fromStdString(refused->message)
                     : QString::fromStdString(refusal->message));
    if (refused && (refused->row != refusal->row || refused->column != refusal->column ||
                    refused->text != refusal->text || refused->message != refusal->message))
        fail("stopped at another value", QString::fromStdString(refused->message) +
                                             QStringLiteral(" / ") +
                                             QString::fromStdString(refusal->message));
    if (sheet.table.rowCount() != 4)
        fail("the paste changed the number of rows");
    if (sheet.table.currentRow() != current)
        fail("the paste left the table on another row",
             QStringLiteral("%1, not %2").arg(sheet.table.currentRow()).arg(current));
    const auto values = sheet.values();
    for (std::size_t row = 0; row < values.size(); ++row)
        for (std::size_t f = 0; f < values[row].size(); ++f)
            if (values[row][f] != expected[row][f])
                fail("a value other than the rules give",
                     QStringLiteral("row %1 field %2: %3, not %4")
                         .arg(row)
                         .arg(f)
                         .arg(describe(values[row][f]), describe(expected[row][f])));
    for (std::size_t row = 0; row < values.size(); ++row) {
        const auto* stored = std::get_if<std::string>(&values[row][1]);
        if (!stored)
            fail("a name that is no text");
        const QString name = QString::fromStdString(*stored);
        if (name.toUcs4().size() > nameSize)
            fail("a name longer than its field", name);
        for (const QChar c : name)
            if (c.category() == QChar::Other_Control)
                fail("a control character in a name", name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte steers which cells and rows are read; the rest is the block.
    const std::uint8_t pattern = size > 0 ? data[0] : 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + (size > 0),
                                           qsizetype(size > 0 ? size - 1 : 0));
    checkReader(text, pattern);
    checkWritten(text);
    checkPaste(text, pattern);
    return 0;
}
