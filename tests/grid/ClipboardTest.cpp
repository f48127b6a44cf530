// The grid and the desktop clipboard: a cell or every shown row copied out as a spreadsheet
// writes them, and blocks of cells pasted in as a spreadsheet puts them on the clipboard, each
// value through its field's rules.

#include "GridFixture.h"

#include "support/GuiTest.h"

#include "grid/ColumnFilter.h"
#include "grid/FilterController.h"
#include "grid/TabSeparated.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace gridtest;
using testsupport::pressKey;
using testsupport::typeText;

namespace {

using Rows = QList<QStringList>;

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// Every row of the table in stored order: name, count and amount as the grid shows them.
Rows stored(const Fixture& f) {
    Rows rows;
    for (int r = 0; r < f.table.rowCount(); ++r)
        rows << QStringList{f.modelText(r, nameColumn), f.modelText(r, countColumn),
                            f.modelText(r, amountColumn)};
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void tabSeparated_data();
    void tabSeparated();
    void copyCell_data();
    void copyCell();
    void openCellKeepsItsOwnKeys();
    void copyShownRows();
    void pasteBlock_data();
    void pasteBlock();
    void pasteTargetsTheRowsShownWhenItBegins();
    void refusedValueStopsThePaste_data();
    void refusedValueStopsThePaste();
    void roundTripBetweenGrids();

private:
    testsupport::BoxRecorder boxRecorder_;
};

void ClipboardTest::init() {
    boxRecorder_.clear();
    clipboard().clear();
}

void ClipboardTest::tabSeparated_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    // Whether writing the rows gives the text back.
    QTest::addColumn<bool>("written");

    QTest::newRow("plain") << "a\tb\nc\td\n" << Rows{{"a", "b"}, {"c", "d"}} << true;
    QTest::newRow("windows line ends, none at the end")
        << "a\tb\r\nc\td" << Rows{{"a", "b"}, {"c", "d"}} << false;
    QTest::newRow("one value") << "42\n" << Rows{{"42"}} << true;
    QTest::newRow("empty cells") << "\t\n\n" << Rows{{"", ""}, {""}} << true;
    QTest::newRow("nothing") << "" << Rows{} << true;
    QTest::newRow("quoted tab, line end and quotes")
        << "\"x\ty\"\t\"one\ntwo\"\t\"say \"\"hi\"\"\"\n"
        << Rows{{"x\ty", "one\ntwo", "say \"hi\""}} << true;
    QTest::newRow("quoted windows line end") << "\"one\r\ntwo\"\t3\r\n"
                                             << Rows{{"one\r\ntwo", "3"}} << false;
    QTest::newRow("a quote inside a plain cell is kept") << "5\"\t6" << Rows{{"5\"", "6"}} << false;
    QTest::newRow("text after a closing quote is kept") << "\"ab\"c\td\n"
                                                        << Rows{{"abc", "d"}} << false;
}

void ClipboardTest::tabSeparated() {
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QFETCH(bool, written);
    QCOMPARE(grid::fromTabSeparated(text), rows);
    // Whatever is written reads back as it was.
    QCOMPARE(grid::fromTabSeparated(grid::toTabSeparated(rows)), rows);
    if (written)
        QCOMPARE(grid::toTabSeparated(rows), text);
}

void ClipboardTest::copyCell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// With no cell open the current cell's text goes out as shown: numbers without separators,
// negatives with "-", an empty cell as nothing.
void ClipboardTest::copyCell() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {{1, amountColumn, "100000"},
                 {0, amountColumn, "-5"},
                 {1, nameColumn, "beta"},
                 {2, amountColumn, ""}};
    for (const auto& c : cells) {
        clipboard().setText(QStringLiteral("before"));
        f.click(c.row, c.column);
        pressKey(static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(clipboard().text(), QString::fromLatin1(c.text));
    }
    QVERIFY(!f.table.editing());
    QVERIFY(boxRecorder_.texts.isEmpty());
}

// In an open cell the clipboard keys are the line editor's: they copy and paste its text.
void ClipboardTest::openCellKeepsItsOwnKeys() {
    Fixture f;
    f.click(1, countColumn);
    typeText(QStringLiteral("12"));
    QVERIFY(f.view->editorOpen());
    f.view->openEditor()->selectAll();
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard().text(), QStringLiteral("12"));

    clipboard().setText(QStringLiteral("7\n8"));
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(f.view->editorOpen());
    QVERIFY(f.editorText().startsWith(QStringLiteral("12")));
    // Nothing reached the other rows.
    QCOMPARE(f.modelText(2, countColumn), QStringLiteral("2"));
    QVERIFY(boxRecorder_.texts.isEmpty());
}

// Every shown row, as the grid shows them: sorted, filtered, the columns in their shown order.
void ClipboardTest::copyShownRows() {
    Fixture f;
    f.clickHeader(countColumn);
    QVERIFY(f.gridControl->filter()->setColumnFilter(countColumn, grid::ColumnFilter::nonBlanks()));
    f.view->horizontalHeader()->moveSection(amountColumn, 0);
    const TableSnapshot before(f.table);
    pressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard().text(), QStringLiteral("Сумма\tНазвание\tЧисло\n"
                                                "100000\tbeta\t1\n"
                                                "\tGamma\t2\n"
                                                "-5\tAlpha\t3\n"));
    QCOMPARE(TableSnapshot(f.table), before);
}

void ClipboardTest::pasteBlock_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("expected"); // every row in stored order after the paste
    QTest::addColumn<int>("lastRow");   // the row left current, still being edited

    QTest::newRow("across rows, the read-only amount skipped")
        << 0 << nameColumn << "A1\t11\t999\nB1\t12\t999\n"
        << Rows{{"A1", "11", "-5"}, {"B1", "12", "100000"}, {"Gamma", "2", ""}, {"delta", "", "7"}}
        << 1;
    QTest::newRow("from the middle, what lies beyond is ignored")
        << 2 << countColumn << "21\t999\textra\n22\n23\n24\n"
        << Rows{{"Alpha", "3", "-5"},
                {"beta", "1", "100000"},
                {"Gamma", "21", ""},
                {"delta", "22", "7"}}
        << 3;
    QTest::newRow("spreadsheet quoting, windows line ends, an empty value")
        << 0 << nameColumn << "\"Name\twith tab\"\t\r\n\"Two \"\"lines\"\"\"\t+5\r\n"
        << Rows{{"Name\twith tab", "", "-5"},
                {"Two \"lines\"", "5", "100000"},
                {"Gamma", "2", ""},
                {"delta", "", "7"}}
        << 1;
    QTest::newRow("a name is cut as typing cuts it")
        << 3 << nameColumn << QString(60, QLatin1Char('x'))
        << Rows{{"Alpha", "3", "-5"},
                {"beta", "1", "100000"},
                {"Gamma", "2", ""},
                {QString(50, QLatin1Char('x')), "", "7"}}
        << 3;
}

void ClipboardTest::pasteBlock() {
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(QString, text);
    QFETCH(Rows, expected);
    QFETCH(int, lastRow);

    Fixture f(/*amountEditable=*/false);
    f.click(startRow, startColumn);
    clipboard().setText(text);
    pressKey(Qt::Key_V, Qt::ControlModifier);

    QVERIFY(boxRecorder_.texts.isEmpty());
    QVERIFY(!f.view->editorOpen());
    QCOMPARE(f.table.rowCount(), 4);
    QCOMPARE(stored(f), expected);
    // The rows passed over are stored; the last one is being edited, as after typing.
    QCOMPARE(f.table.currentRow(), lastRow);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    QCOMPARE(f.currentTableRow(), lastRow);
    QCOMPARE(f.view->currentIndex().column(), startColumn);
    QTest::mouseClick(f.navButton(Navigator::Cancel), Qt::LeftButton);
    for (int r = 0; r < lastRow; ++r)
        QCOMPARE(stored(f)[r], expected[r]);
}

// Sorted by the column pasted into, every value set re-sorts the rows; the paste still goes down
// the rows as they were shown when it began.
void ClipboardTest::pasteTargetsTheRowsShownWhenItBegins() {
    Fixture f;
    f.clickHeader(countColumn); // delta (empty), beta, Gamma, Alpha
    f.click(0, countColumn);
    clipboard().setText(QStringLiteral("40\n30\n20\n10\n"));
    pressKey(Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(f.navButton(Navigator::Post), Qt::LeftButton);
    QVERIFY(boxRecorder_.texts.isEmpty());
    QCOMPARE(f.columnTexts(nameColumn), (QStringList{"Alpha", "Gamma", "beta", "delta"}));
    QCOMPARE(f.columnTexts(countColumn), (QStringList{"10", "20", "30", "40"}));
}

void ClipboardTest::refusedValueStopsThePaste_data() {
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("box");
    QTest::newRow("not a number") << "abc"
                                  << "'abc' is not a valid integer value for field 'COUNT'";
    QTest::newRow("out of range")
        << "70000"
        << "70000 is not a valid value for field 'COUNT'. The allowed range is 0 to 65535.";
    QTest::newRow("a trailing space") << "12 "
                                      << "'12 ' is not a valid integer value for field 'COUNT'";
}

// Exactly as typing it would: the field's own message, the cell open with the refused text, the
// rows before it stored, nothing after it touched.
void ClipboardTest::refusedValueStopsThePaste() {
    QFETCH(QString, refused);
    QFETCH(QString, box);

    Fixture f;
    f.click(0, nameColumn);
    clipboard().setText(QStringLiteral("A\t5\nB\t6\nC\t%1\t1\nD\t7\n").arg(refused));
    pressKey(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(boxRecorder_.texts, QStringList{box});
    QVERIFY(f.view->editorOpen());
    QCOMPARE(f.editorText(), refused);
    QCOMPARE(f.view->currentIndex(), f.cell(2, countColumn));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.view->openEditor()));
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    // The name before it in the row is pending; the amount after it was not touched.
    QCOMPARE(stored(f)[2], (QStringList{"C", "2", ""}));
    QCOMPARE(stored(f)[3], (QStringList{"delta", "", "7"}));

    // Escape leaves the cell, a second cancels the row: the rows before it stay stored.
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Escape);
    QCOMPARE(
        stored(f),
        (Rows{{"A", "5", "-5"}, {"B", "6", "100000"}, {"Gamma", "2", ""}, {"delta", "", "7"}}));
}

// Copied out of one grid and pasted into another through the desktop's clipboard.
void ClipboardTest::roundTripBetweenGrids() {
    Fixture from;
    from.clickHeader(nameColumn);
    pressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = clipboard().text();

    Fixture to;
    QApplication::setActiveWindow(&to.window);
    to.view->setFocus();
    to.click(0, nameColumn);
    // The captions land on the first row, then every row of the first grid in its shown order.
    QVERIFY(copied.startsWith(QStringLiteral("Название\tЧисло\tСумма\n")));
    clipboard().setText(copied.section(QLatin1Char('\n'), 1));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(to.navButton(Navigator::Post), Qt::LeftButton);
    QVERIFY(boxRecorder_.texts.isEmpty());
    QCOMPARE(stored(to), (Rows{{"Alpha", "3", "-5"},
                               {"beta", "1", "100000"},
                               {"delta", "", "7"},
                               {"Gamma", "2", ""}}));
}

int main(int argc, char** argv) {
    ClipboardTest test;
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "ClipboardTest.moc"
