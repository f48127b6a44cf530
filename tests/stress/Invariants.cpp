/*
 * Checks a randomly driven run of the program against rules worked out independently of the grid's
 * code, throwing Broken with a description when one fails. Invariants holds references to the
 * program's parts, the list of error boxes recorded so far and the action log, and counts
 * calculations as it checks them. Paste and Enter are checked in two steps: expectPaste or
 * expectConfirm records the tables and the expected outcome before the action, then checkPaste or
 * checkConfirm compares what the action left. Calculations are checked by replaying the same
 * battle on a separate BattleFixture and comparing its results with the sheet's.
 */
#include "Invariants.h"

#include "ActionLog.h"
#include "Program.h"

#include "support/BattleFixture.h"
#include "support/PastedName.h"
#include "support/ShownInCell.h"
#include "support/inputmethod/TestInputContext.h"

#include "application/ErrorBox.h"
#include "battle/BattleResolution.h"
#include "catalogue/UnitCatalogue.h"
#include "grid/OpenCell.h"
#include "grid/ProxyModel.h"
#include "grid/TabSeparated.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include <optional>
#include <string>
#include <string_view>

namespace randomuse {

using table::FieldValue;
using table::MemTable;
using testsupport::pastedName;

// Compared whole: knownMessage accepts it as box text, and checkCalculation prefixes it with the
// caption to match a recorded box.
const QString tooLargeBox = QStringLiteral("Слишком большие числа: расчёт невозможен.");

// Every check here reports through this, so the first broken rule stops the run with its message.
void require(bool ok, const QString& what) {
    if (!ok)
        throw Broken{what};
}

namespace {

// Result fields in the order of the inner index of Results; resolvedByCore and resultsOf both rely
// on this order.
const std::array<const char*, 4> resultFields{"LOST_A", "LOST_D", "REST_A", "REST_D"};

// Renders a value for failure messages: an int as its digits, a string in single quotes (Ab
// becomes 'Ab'), anything else as null.
QString valueText(const FieldValue& v) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
        return QString::number(*n);
    if (const auto* s = std::get_if<std::string>(&v))
        return QStringLiteral("'") + QString::fromStdString(*s) + QStringLiteral("'");
    return QStringLiteral("null");
}

// Rows are numbered from 1 in RecId order and joined by semicolons, e.g. "1: 0 0 5 3; 2: null null
// null null".
QString describe(const Results& r) {
    QStringList rows;
    for (std::size_t i = 0; i < r.size(); ++i) {
        QStringList values;
        for (const FieldValue& v : r[i])
            values << valueText(v);
        rows << QString::number(i + 1) + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

// The battle resolved by the core on tables of its own, built from the stored values of the
// program's catalogue and sheet (the results as they stood before, for a battle that writes
// nothing). Throws what the resolution throws.
Results resolvedByCore(const MemTable& catalogueTable, const MemTable& sheetTable,
                       const Results& before) {
    // A fresh fixture, so the comparison does not depend on any state of the program's own tables.
    testsupport::BattleFixture core;
    for (int row = 0; row < catalogueTable.rowCount(); ++row) {
        // Matches rows by RecId, not by position, and dereferences the result, so every catalogue
        // RecId must also exist in the fixture's units.
        core.units.moveTo(*core.units.rowOfRecId(catalogueTable.recIdAt(row)));
        core.units.edit();
        // Field 0 is skipped; every other field is copied by name, so differing field order
        // between the two tables does not matter.
        for (int f = 1; f < catalogueTable.fieldCount(); ++f)
            core.units.fieldByName(catalogueTable.field(f).name())
                .setValue(catalogueTable.valueAt(row, f));
        core.units.post();
    }
    // Refills the sheet only after the catalogue values are in, so the sheet is built from the
    // copied catalogue.
    core.fillSheetAgain();
    MemTable& sheet = core.sheet;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const std::int32_t recId = sheet.recIdAt(row);
        // The program's sheet row with the same RecId; it is assumed to exist.
        const int stored = *sheetTable.rowOfRecId(recId);
        sheet.moveTo(row);
        sheet.edit();
        for (const char* amount : {"AMOUNT_A", "AMOUNT_D"})
            sheet.fieldByName(amount).setValue(
                sheetTable.valueAt(stored, sheetTable.fieldByName(amount).index()));
        // The previous results are copied too, so a battle that writes nothing leaves them as they
        // were and compares equal to before.
        for (std::size_t f = 0; f < resultFields.size(); ++f)
            sheet.fieldByName(resultFields[f])
                .setValue(before[static_cast<std::size_t>(recId - 1)][f]);
        sheet.post();
    }
    // May throw a DataError, e.g. the too-large refusal that checkCalculation looks for.
    core.resolve();
    return resultsOf(sheet);
}

// The error box texts the program may show while the grids are used: the two refusals of a
// number field (a text that is no whole number, a catalogue number out of range) and the battle
// whose numbers are too large. The custom filter dialog shows its refusals in itself, never in a
// box.
bool knownMessage(const QString& text) {
    // Accepts a quoted text of any content, newlines included by DotMatchesEverythingOption,
    // refused as a whole number for one of the listed number fields.
    static const QRegularExpression invalid(
        QStringLiteral(
            R"(^'.*' is not a valid integer value for field '(ATT|DEF|B[1-9]|COST|UPK|AMOUNT_A|AMOUNT_D)'$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // The range refusal is only expected of catalogue fields; AMOUNT_A and AMOUNT_D can only be
    // refused as not whole numbers.
    static const QRegularExpression outOfRange(QStringLiteral(
        R"(^-?\d+ is not a valid value for field '(ATT|DEF|B[1-9]|COST|UPK)'\. The allowed range is 0 to 65535\.$)"));
    return invalid.match(text).hasMatch() || outOfRange.match(text).hasMatch() ||
           text == tooLargeBox;
}

// Checks the decoded UTF-16 characters, not the raw bytes.
bool hasControlCharacter(const std::string& utf8) {
    for (const QChar c : QString::fromStdString(utf8))
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "aé" is 3 bytes but 2 code
// points.
int codePoints(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// What is wrong with a name as the README says a name may be, or nothing.
QString faultOfName(const QString& name) {
    // Counts code points: a valid surrogate pair advances i past its low half and counts once.
    int count = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("a control character");
        // An unpaired surrogate, high with no low after it or a low on its own, falls to the next
        // branch and is reported.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return QStringLiteral("half of a surrogate pair");
        ++count;
    }
    // Checked only after the loop, so a control character or broken pair is reported before an
    // overlong length.
    if (count > catalogue::nameSize)
        return QStringLiteral("%1 code points").arg(count);
    return {};
}

// The error box a refusal brings up, as the recorder reads it: its caption, then its text.
QString boxFor(const table::DataError& refusal) {
    // The refusal's message is decoded as UTF-8 and wrapped by ErrorBox::textFor, then given the
    // same "Brenmo: " caption that checkBoxes requires.
    const std::string& message = refusal.message();
    return QStringLiteral("Brenmo: ") +
           application::ErrorBox::textFor(
               QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

} // namespace

// Walks visual positions from fromVisual, clamped to 0, to the end, skipping hidden sections and
// returning their logical indexes; a moved column thus appears where it is shown.
std::vector<int> shownColumns(const grid::TableView& view, int fromVisual) {
    const QHeaderView& header = *view.horizontalHeader();
    std::vector<int> columns;
    for (int visual = std::max(0, fromVisual); visual < header.count(); ++visual)
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            columns.push_back(header.logicalIndex(visual));
    return columns;
}

// Captions come from the view's model, which may differ from the table model's column order.
QStringList shownCaptions(const grid::TableView& view) {
    QStringList captions;
    for (const int column : shownColumns(view, 0))
        captions << view.model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}

// Rows whose RecId is outside 1..9 are skipped, and their results entries keep their
// default-constructed values.
Results resultsOf(const MemTable& sheet) {
    Results results{};
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const std::int32_t recId = sheet.recIdAt(row);
        // RecId 1 goes to index 0, so the result order is independent of the sheet's row order.
        if (recId < 1 || recId > 9)
            continue;
        for (std::size_t f = 0; f < resultFields.size(); ++f)
            results[static_cast<std::size_t>(recId - 1)][f] =
                sheet.valueAt(row, sheet.fieldByName(resultFields[f]).index());
    }
    return results;
}

// Stores references only, so program, boxes and log must outlive this object; boxes is read live
// as the recorder appends to it.
Invariants::Invariants(const Program& program, const QStringList& boxes, const ActionLog& log)
    : program_(program)
    , boxes_(boxes)
    , log_(log) {}

// Starting at first lets the caller check only the boxes that appeared since the last check.
void Invariants::checkBoxes(qsizetype first) const {
    for (qsizetype i = first; i < boxes_.size(); ++i) {
        const QString& box = boxes_[i];
        log_.box(box);
        // mid(8) below removes exactly the eight characters of "Brenmo: " before matching the
        // message.
        require(box.startsWith(QStringLiteral("Brenmo: ")), QStringLiteral("box caption: ") + box);
        require(knownMessage(box.mid(8)), QStringLiteral("unknown message: ") + box);
    }
}

void Invariants::checkTables() const {
    const MemTable& units = *program_.catalogue;
    // Both rowCount and recordCount must be 9, so neither a pending insert nor a deleted row
    // passes.
    require(units.active() && units.rowCount() == 9 && units.recordCount() == 9,
            QStringLiteral("the catalogue holds %1 rows").arg(units.rowCount()));
    // RecIds must run 1..9 in row order, which resolvedByCore and checkReset rely on when looking
    // rows up.
    for (int row = 0; row < 9; ++row)
        require(units.recIdAt(row) == row + 1,
                QStringLiteral("catalogue row %1 has RecId %2").arg(row).arg(units.recIdAt(row)));
    for (int row = 0; row < 9; ++row) {
        for (int f = 1; f < units.fieldCount(); ++f) {
            const table::Field& field = units.field(f);
            const FieldValue& v = units.valueAt(row, f);
            // Null values are allowed in any catalogue field; only non-null values are
            // range-checked.
            if (table::isNull(v))
                continue;
            if (field.isNumeric()) {
                const auto* n = std::get_if<std::int32_t>(&v);
                // Numbers must be ints within 0..65535, the same range the outOfRange message
                // names.
                require(n && *n >= 0 && *n <= 65535,
                        QStringLiteral("catalogue row %1 %2 holds %3")
                            .arg(row)
                            .arg(QString::fromStdString(field.name()), valueText(v)));
            } else {
                const auto* s = std::get_if<std::string>(&v);
                // Names are measured in code points against catalogue::nameSize and may contain no
                // control character.
                require(
                    s && codePoints(*s) <= catalogue::nameSize && !hasControlCharacter(*s),
                    QStringLiteral("catalogue row %1 NAME holds %2").arg(row).arg(valueText(v)));
            }
        }
    }

    const MemTable& sheet = *program_.sheet;
    // The sheet is checked the same way, with its own field R_UNIT linking each row to a unit
    // type.
    require(sheet.active() && sheet.rowCount() == 9 && sheet.recordCount() == 9,
            QStringLiteral("the sheet holds %1 rows").arg(sheet.rowCount()));
    const int rUnit = sheet.fieldByName("R_UNIT").index();
    for (int row = 0; row < 9; ++row) {
        // Reverse order: row 0 has RecId 9 and R_UNIT 9, row 8 has RecId 1 and R_UNIT 1.
        require(sheet.recIdAt(row) == 9 - row,
                QStringLiteral("sheet row %1 has RecId %2").arg(row).arg(sheet.recIdAt(row)));
        require(sheet.valueAt(row, rUnit) == FieldValue(std::int32_t{9 - row}),
                QStringLiteral("sheet row %1 has R_UNIT %2")
                    .arg(row)
                    .arg(valueText(sheet.valueAt(row, rUnit))));
    }
}

void Invariants::checkViews() const {
    // Both child windows are checked the same way through the grid that Program maps each one to.
    for (QMdiSubWindow* form : {program_.units, program_.battle}) {
        grid::TableView* view = program_.viewOf(form);
        const grid::ProxyModel* proxy = view->proxyModel();
        require(view->tableModel()->rowCount() == 9, QStringLiteral("%1 models %2 rows")
                                                         .arg(form->objectName())
                                                         .arg(view->tableModel()->rowCount()));
        const grid::OpenCell& open = view->openCell();
        // Only an open name cell is checked here; an open number cell may hold any text until
        // Enter refuses it.
        if (open.isOpen() && !view->tableModel()->isNumeric(open.index().column())) {
            const QString fault = faultOfName(open.editor()->text());
            require(fault.isEmpty(), QStringLiteral("the open name of %1 holds %2: %3")
                                         .arg(form->objectName(), fault)
                                         .arg(described(open.editor()->text())));
        }
        // A filter that hides every row leaves no current cell to check.
        if (proxy->rowCount() == 0)
            continue;
        const QModelIndex current = view->currentIndex();
        require(current.isValid(),
                QStringLiteral("%1 has no current cell").arg(form->objectName()));
        const int tableRow = view->table()->currentRow();
        // When the proxy hides the table's current row, tableShown is invalid and the row match is
        // not required.
        const QModelIndex tableShown = proxy->mapFromSource(view->tableModel()->index(tableRow, 0));
        if (tableShown.isValid())
            require(tableShown.row() == current.row(),
                    QStringLiteral("%1 shows row %2 as current, the table is on row %3")
                        .arg(form->objectName())
                        .arg(proxy->mapToSource(current).row())
                        .arg(tableRow));
    }
}

void Invariants::checkInputMethod() const {
    // Fails when no test input context exists as well; the message then shows -1 requests.
    const testsupport::TestInputContext* context = testsupport::TestInputContext::instance();
    require(context && context->nestedRequests() == 0,
            QStringLiteral("the input method was asked %1 times while it delivered an event")
                .arg(context ? context->nestedRequests() : -1));
}

ConfirmExpectation Invariants::expectConfirm(const grid::TableView& view,
                                             const QString& composing) const {
    ConfirmExpectation expected;
    const grid::OpenCell& open = view.openCell();
    // The open cell's index is in proxy terms, so it is mapped to the table model to get the table
    // row and column.
    const QModelIndex cell = view.proxyModel()->mapToSource(open.index());
    const table::Field& field = *view.tableModel()->field(cell.column());
    expected.table = view.table();
    expected.row = cell.row();
    expected.fieldIndex = field.index();
    expected.name = !field.isNumeric();
    // What the cell will show once the composition is added, limited to nameSize for a name.
    expected.shown = testsupport::shownInCell(*open.editor(), composing,
                                              expected.name ? catalogue::nameSize : 0);
    // Stored before Enter so checkConfirm can tell a refused value left the field unchanged.
    expected.before = expected.table->valueAt(expected.row, expected.fieldIndex);
    try {
        // Parses with the field's own rules; a DataError leaves value empty and records the box it
        // should bring up.
        expected.value = field.valueFromText(expected.shown.toStdString());
    } catch (const table::DataError& refusal) {
        expected.box = boxFor(refusal);
    }
    return expected;
}

void Invariants::checkConfirm(const grid::TableView& view, const ConfirmExpectation& expected,
                              const QStringList& shown) const {
    // Read after Enter, compared with the expectation recorded before it.
    const FieldValue& now = expected.table->valueAt(expected.row, expected.fieldIndex);
    // A refusal must show exactly one box with the expected text, change nothing, and keep the
    // cell open showing the same text.
    if (!expected.value) {
        require(shown == QStringList{expected.box},
                QStringLiteral("Enter on %1 showed %2, not its refusal")
                    .arg(described(expected.shown), shown.join(QLatin1Char('|')).left(200)));
        require(now == expected.before, QStringLiteral("a refused %1 changed the field to %2")
                                            .arg(described(expected.shown), valueText(now)));
        const QLineEdit* editor = view.openCell().editor();
        require(editor && editor->text() == expected.shown,
                QStringLiteral("the refused %1 did not stay in the open cell (%2)")
                    .arg(described(expected.shown),
                         editor ? described(editor->text()) : QStringLiteral("closed")));
        return;
    }
    // An accepted value must show no box at all.
    require(shown.isEmpty(), QStringLiteral("Enter on %1 showed %2")
                                 .arg(described(expected.shown), shown.join(QLatin1Char('|'))));
    // A name is stored exactly as shown; an empty one the cell never changed may stay null.
    const bool same =
        now == *expected.value ||
        (expected.name && table::isNull(now) && expected.shown.isEmpty() && expected.before == now);
    require(same, QStringLiteral("the cell showed %1, the field holds %2")
                      .arg(described(expected.shown), valueText(now).left(200)));
    // Checked last, so a cell that stayed open is reported only after the stored value was found
    // right.
    require(!view.openCell().isOpen(), QStringLiteral("Enter left the cell open"));
}

void Invariants::checkCalculation(const Results& before, const QStringList& shown) {
    // Counted before any check, so refused and failing calculations are included in
    // calculations().
    ++calculations_;
    const MemTable& catalogueTable = *program_.catalogue;
    const MemTable& sheet = *program_.sheet;
    const Results after = resultsOf(sheet);
    if (!shown.isEmpty()) {
        ++calculationBoxes_;
        // One press may show at most one box; two would mean the refusal was reported twice.
        require(shown.size() == 1,
                QStringLiteral("one press, several boxes: ") + shown.join(QStringLiteral(" | ")));
        require(after == before, QStringLiteral("a refused calculation changed results: %1 -> %2")
                                     .arg(describe(before), describe(after)));
        // For the too-large refusal the core must refuse the same battle with tooLargeMessage;
        // other refusals are not replayed.
        if (shown.front() == QStringLiteral("Brenmo: ") + tooLargeBox) {
            bool refused = false;
            try {
                resolvedByCore(catalogueTable, sheet, before);
            } catch (const table::DataError& e) {
                refused = std::string_view(e.what()) == battle::tooLargeMessage;
            }
            require(refused, QStringLiteral("the window refused a battle the core resolves"));
        }
        return;
    }
    // An accepted calculation must leave neither table in edit state.
    require(!catalogueTable.editing() && !sheet.editing(),
            QStringLiteral("an edit is pending after a calculation"));
    Results expected;
    try {
        // Any exception from the core, not only DataError, means the two disagree, because the
        // window did resolve the battle.
        expected = resolvedByCore(catalogueTable, sheet, before);
    } catch (const std::exception& e) {
        throw Broken{QStringLiteral("the core refuses what the window resolved: ") +
                     QString::fromUtf8(e.what())};
    }
    require(
        after == expected,
        QStringLiteral("results %1, the core says %2").arg(describe(after), describe(expected)));
    // Counts only calculations whose results differ from before, e.g. a battle with all amounts 0
    // may write nothing new.
    if (after != before)
        ++written_;
    // Row 8 is the last of the nine rows in both tables.
    require(sheet.currentRow() == 8 && catalogueTable.currentRow() == 8,
            QStringLiteral("after a calculation the sheet is on row %1, the catalogue on %2")
                .arg(sheet.currentRow())
                .arg(catalogueTable.currentRow()));
}

void Invariants::checkReset(const QStringList& shown) const {
    // A reset must show no box at all.
    require(shown.isEmpty(), QStringLiteral("Сброс showed: ") + shown.join(QLatin1Char('|')));
    const MemTable& catalogueTable = *program_.catalogue;
    const MemTable& sheet = *program_.sheet;
    const int nameIndex = catalogueTable.fieldByName("NAME").index();
    const int unitIndex = sheet.fieldByName("UNIT").index();
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const std::int32_t recId = sheet.recIdAt(row);
        // Each sheet row finds its unit type by its own RecId, the sheet's RecIds being linked to
        // catalogue RecIds as checkTables requires.
        const std::optional<int> unit = catalogueTable.rowOfRecId(recId);
        require(unit.has_value(), QStringLiteral("no unit type %1").arg(recId));
        const FieldValue& name = catalogueTable.valueAt(*unit, nameIndex);
        const FieldValue& shownName = sheet.valueAt(row, unitIndex);
        // A null catalogue name must appear as null; any other name must be equal, not just equal
        // in text.
        require(table::isNull(name) ? table::isNull(shownName) : shownName == name,
                QStringLiteral("after Сброс unit %1 is named %2, the catalogue says %3")
                    .arg(recId)
                    .arg(valueText(shownName), valueText(name)));
        for (const char* count : {"AMOUNT_A", "AMOUNT_D", "LOST_A", "LOST_D", "REST_A", "REST_D"}) {
            const FieldValue& v = sheet.valueAt(row, sheet.fieldByName(count).index());
            require(v == FieldValue(std::int32_t{0}),
                    QStringLiteral("after Сброс %1 of unit %2 is %3")
                        .arg(QString::fromLatin1(count))
                        .arg(recId)
                        .arg(valueText(v)));
        }
    }
    // Unlike a calculation, a reset leaves the sheet on its first row and the catalogue on its
    // last.
    require(sheet.currentRow() == 0 && catalogueTable.currentRow() == 8 && !sheet.editing() &&
                !catalogueTable.editing(),
            QStringLiteral("after Сброс the sheet is on row %1, the catalogue on %2")
                .arg(sheet.currentRow())
                .arg(catalogueTable.currentRow()));
}

void Invariants::checkCopied(const QString& clipboard, const QList<QStringList>& cells) const {
    // The clipboard text is parsed back with the same tab-separated reader the paste uses, then
    // compared cell by cell.
    const QList<QStringList> read = grid::fromTabSeparated(clipboard);
    require(read == cells, QStringLiteral("the clipboard reads back as %1 rows, not the %2 copied "
                                          "(%3 characters)")
                               .arg(read.size())
                               .arg(cells.size())
                               .arg(clipboard.size()));
}

PasteExpectation Invariants::expectPaste(const grid::TableView& view, const QString& block) const {
    // The whole table is copied first, so every cell the paste does not touch is expected
    // unchanged.
    PasteExpectation expected;
    MemTable* table = view.table();
    expected.table = table;
    for (int row = 0; row < table->rowCount(); ++row) {
        std::vector<FieldValue> values;
        for (int f = 0; f < table->fieldCount(); ++f)
            values.push_back(table->valueAt(row, f));
        expected.values.push_back(std::move(values));
    }
    expected.currentRow = table->currentRow();

    // Down the rows shown from the current cell, right along the columns shown from it.
    const grid::ProxyModel& shown = *view.proxyModel();
    const QModelIndex start = view.currentIndex();
    std::vector<int> rows;
    // Rows are taken in shown order from the current row down and mapped to table rows, so a
    // sorted or filtered grid pastes into the rows a person sees.
    for (int row = start.row(); row < shown.rowCount(); ++row)
        rows.push_back(shown.mapToSource(shown.index(row, 0)).row());
    const std::vector<int> columns =
        shownColumns(view, view.horizontalHeader()->visualIndex(start.column()));
    QStringList captions;
    bool editable = false;
    for (const int column : columns) {
        captions << view.model()->headerData(column, Qt::Horizontal).toString();
        // A column counts as editable if its cell in table row 0 is; one editable column is enough
        // for the paste to change anything.
        editable = editable || view.tableModel()->flags(view.tableModel()->index(0, column)) &
                                   Qt::ItemIsEditable;
    }
    // With nothing editable or an empty block, the expectation is the unchanged table and current
    // row.
    if (!editable || block.isEmpty())
        return expected;
    expected.changes = true;

    QList<QStringList> lines = grid::fromTabSeparated(block);
    // A first line equal to the shown captions is a header and is dropped, e.g. one copied
    // together with its grid's header.
    if (!lines.isEmpty() && lines.front() == captions)
        lines.removeFirst();
    // Extra lines or cells beyond the shown rows and columns are dropped: four lines pasted on the
    // last two shown rows set only those two rows.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(lines.size()); ++i) {
        const int row = rows[i];
        // The current row follows the last row reached, whether or not any cell in it was set.
        expected.currentRow = row;
        const QStringList& cells = lines[static_cast<qsizetype>(i)];
        for (std::size_t j = 0; j < columns.size() && j < static_cast<std::size_t>(cells.size());
             ++j) {
            const QModelIndex cell = view.tableModel()->index(row, columns[j]);
            // Read-only cells are passed over while the next pasted cell still goes to the next
            // column.
            if (!(view.tableModel()->flags(cell) & Qt::ItemIsEditable))
                continue;
            const table::Field& field = *view.tableModel()->field(columns[j]);
            QString text = cells[static_cast<qsizetype>(j)];
            // A name is first reduced with pastedName; numbers are parsed from the text as pasted.
            if (!field.isNumeric())
                text = pastedName(text);
            try {
                expected.values[static_cast<std::size_t>(row)]
                               [static_cast<std::size_t>(field.index())] =
                    field.valueFromText(text.toStdString());
            } catch (const table::DataError& refusal) {
                // The first refused cell stops the paste, so cells set before it keep their new
                // values and later ones are expected unchanged.
                expected.box = boxFor(refusal);
                return expected;
            }
        }
    }
    return expected;
}

void Invariants::checkPaste(const PasteExpectation& expected, const QStringList& shown) const {
    // Either no box or exactly the one recorded for the first refused cell.
    const QStringList boxes = expected.box.isEmpty() ? QStringList() : QStringList{expected.box};
    require(shown == boxes, QStringLiteral("the paste showed %1 boxes (%2), not %3")
                                .arg(shown.size())
                                .arg(shown.join(QLatin1Char('|')).left(200))
                                .arg(boxes.join(QLatin1Char('|')).left(200)));
    const MemTable& table = *expected.table;
    // Every cell of the table is compared, not only those pasted into, which also catches writes
    // outside the block.
    for (int row = 0; row < table.rowCount(); ++row)
        for (int f = 0; f < table.fieldCount(); ++f) {
            const FieldValue& want =
                expected.values[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)];
            require(table.valueAt(row, f) == want,
                    QStringLiteral("after the paste row %1 %2 holds %3, not %4")
                        .arg(row)
                        .arg(QString::fromStdString(table.field(f).name()),
                             valueText(table.valueAt(row, f)).left(100),
                             valueText(want).left(100)));
        }
    // Compared against the table row, not the grid's shown row.
    require(table.currentRow() == expected.currentRow,
            QStringLiteral("after the paste the table is on row %1, not %2")
                .arg(table.currentRow())
                .arg(expected.currentRow));
}

} // namespace randomuse
