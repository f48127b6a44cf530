// The grid as a screen reader meets it, on a real X server with an accessibility bus: the table
// is the same as Qt's own accessible for a table view in everything a reader can ask, and an open
// cell's editor is that cell of that table.

#include "AccessibleSnapshot.h"
#include "GridFixture.h"

#include "support/GuiTest.h"

#include "grid/accessible/AccessibleFactory.h"

#include <QAccessible>
#include <QLineEdit>

using namespace gridtest;
using namespace accessibletest;

// How the user opens a cell.
enum class Opening { Typing, F2, DoubleClick };
Q_DECLARE_METATYPE(Opening)

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableIsQtsTable_data();
    void tableIsQtsTable();
    void openCellIsThatCellOfTheTable_data();
    void openCellIsThatCellOfTheTable();
    void typingIsHeardFromTheCell();
    void openingCellIsToldFocusFirst_data();
    void openingCellIsToldFocusFirst();
    void readerEditsCountAsTyping();

private:
    testsupport::BoxRecorder boxRecorder_;
    QStringList& messages_ = boxRecorder_.texts;
};

void AccessibleTest::initTestCase() {
    // Installed for good by the first grid; from here on the tests decide.
    grid::installGridAccessibles();
    // The view announces itself only to an active bridge; this test stands in for one.
    QAccessible::installUpdateHandler(recordAnnouncement);
    QAccessible::setActive(true);
    QTRY_VERIFY(QAccessible::isActive());
}

void AccessibleTest::init() {
    boxRecorder_.clear();
}

void AccessibleTest::cleanup() {
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(QLatin1Char('\n'))));
}

void AccessibleTest::tableIsQtsTable_data() {
    QTest::addColumn<int>("scenario");
    for (std::size_t i = 0; i < scenarios().size(); ++i)
        QTest::newRow(scenarios()[i].name) << static_cast<int>(i);
}

// Qt's own accessible for a table view is what readers and the program's users know; the grid's
// differs from it only for an open cell.
void AccessibleTest::tableIsQtsTable() {
    QFETCH(int, scenario);
    const Scenario& s = scenarios()[static_cast<std::size_t>(scenario)];

    QAccessible::removeFactory(grid::accessibleFactory);
    const QStringList qt = observe(s);
    QAccessible::installFactory(grid::accessibleFactory);
    const QStringList ours = observe(s);

    QVERIFY(qt.size() > 10);
    QVERIFY2(qt == ours, qPrintable(firstDifference(qt, ours)));
}

void AccessibleTest::openCellIsThatCellOfTheTable_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("first column") << 0 << nameColumn << false;
    QTest::newRow("number column") << 2 << countColumn << false;
    QTest::newRow("sorted rows") << 1 << amountColumn << true;
}

// What a reader finds while the user types into a cell: the editor, as that cell of that table.
void AccessibleTest::openCellIsThatCellOfTheTable() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, sorted);
    Fixture f;
    if (sorted)
        f.clickHeader(countColumn);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.view);
    QAccessibleTableInterface* t = table->tableInterface();
    const QString shown = t->cellAt(row, column)->text(QAccessible::Name);
    // Children run row by row, each row led by its header, after a first row of column headers.
    const int perRow = t->columnCount() + 1;
    const int place = (row + 1) * perRow + column + 1;

    f.click(row, column);
    testsupport::typeText(QStringLiteral("77"));
    QVERIFY(f.view->openCell().isOpen());
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(f.view->openCell().editor());
    QVERIFY(editor);
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QCOMPARE(editor->text(QAccessible::Name),
             f.view->model()->headerData(column, Qt::Horizontal).toString());
    QVERIFY(editor->state().editable);
    QVERIFY(editor->state().focused);
    QCOMPARE(editor->parent(), table);
    QCOMPARE(table->indexOfChild(editor), place);
    QCOMPARE(table->focusChild(), editor);
    QCOMPARE(editor->textInterface()->text(0, editor->textInterface()->characterCount()),
             QStringLiteral("77"));
    QCOMPARE(editor->text(QAccessible::Value), QStringLiteral("77"));
    QAccessibleTableCellInterface* cell = editor->tableCellInterface();
    QVERIFY(cell);
    QCOMPARE(cell->rowIndex(), row);
    QCOMPARE(cell->columnIndex(), column);
    QCOMPARE(cell->table(), table);
    QCOMPARE(cell->columnHeaderCells().value(0), table->child(column + 1));
    QCOMPARE(cell->rowHeaderCells().value(0), table->child((row + 1) * perRow));

    // A reader walking the tree outside the table finds it as the grid control's last child.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(f.gridControl);
    QCOMPARE(grid->child(grid->childCount() - 1), editor);
    QCOMPARE(grid->indexOfChild(editor), grid->childCount() - 1);

    // The table's own cell stays: a reader reads it as the stored text.
    QAccessibleInterface* cellObject = table->child(place);
    QCOMPARE(cellObject->role(), QAccessible::Cell);
    QCOMPARE(cellObject->text(QAccessible::Name), shown);
    QCOMPARE(t->cellAt(row, column), cellObject);
    QCOMPARE(table->indexOfChild(cellObject), place);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->columnCount(), 3);

    const int gridChildren = grid->childCount();
    testsupport::pressKey(Qt::Key_Escape);
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(table->focusChild(), cellObject);
    QCOMPARE(grid->childCount(), gridChildren - 1);
}

// Every key typed into a cell is announced as a change of the cell's text, by the cell in the
// table.
void AccessibleTest::typingIsHeardFromTheCell() {
    Fixture f;
    QStringList heard;
    hearText(&heard);
    f.click(1, countColumn);
    testsupport::typeText(QStringLiteral("42"));
    hearText(nullptr);
    const QString cell = QStringLiteral("by %1 \"Число\" in %2")
                             .arg(QAccessible::EditableText, 0, 16)
                             .arg(QAccessible::Table, 0, 16);
    QVERIFY2(heard.contains(QStringLiteral("insert 0 \"4\" ") + cell),
             qPrintable(heard.join('\n')));
    QVERIFY2(heard.contains(QStringLiteral("insert 1 \"2\" ") + cell),
             qPrintable(heard.join('\n')));
    for (const QString& line : heard)
        QVERIFY2(line.endsWith(cell), qPrintable(line));
}

void AccessibleTest::openingCellIsToldFocusFirst_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<Opening>("opening");
    QTest::newRow("typing into a number") << countColumn << Opening::Typing;
    QTest::newRow("typing into a name") << nameColumn << Opening::Typing;
    QTest::newRow("F2 on a number") << amountColumn << Opening::F2;
    QTest::newRow("double click on a name") << nameColumn << Opening::DoubleClick;
}

// A screen reader hears of an opened cell's editor first that it has the keyboard, and only then
// of its text: told of the text first, a reader moves to the editor silently and never says that
// a cell opened. Typing is heard after.
void AccessibleTest::openingCellIsToldFocusFirst() {
    QFETCH(int, column);
    QFETCH(Opening, opening);
    Fixture f;
    f.click(1, column);
    QStringList told;
    hearEditor(&told);
    switch (opening) {
    case Opening::Typing:
        testsupport::typeText(QStringLiteral("7"));
        break;
    case Opening::F2:
        testsupport::pressKey(Qt::Key_F2);
        testsupport::typeText(QStringLiteral("7"));
        break;
    case Opening::DoubleClick:
        f.doubleClick(1, column);
        testsupport::typeText(QStringLiteral("7"));
        break;
    }
    hearEditor(nullptr);
    QVERIFY(f.view->openCell().isOpen());
    QVERIFY2(!told.isEmpty() && told.first() == QStringLiteral("focus"),
             qPrintable(told.join(", ")));
    QVERIFY2(told.contains(QStringLiteral("insert \"7\"")), qPrintable(told.join(", ")));
}

// A reader's tools (dictation, a braille display's keys) change the text as typing does: the row
// goes into the edit state and the text is handed over as typed, within the field's size.
void AccessibleTest::readerEditsCountAsTyping() {
    Fixture f;
    f.click(1, countColumn);
    testsupport::pressKey(Qt::Key_F2);
    QVERIFY(f.view->openCell().isOpen());
    QVERIFY(!f.table.editing());
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(f.view->openCell().editor());
    QAccessibleEditableTextInterface* edit = editor->editableTextInterface();
    QVERIFY(edit);

    edit->replaceText(0, 1, QStringLiteral("42"));
    QCOMPARE(f.editorText(), QStringLiteral("42"));
    QVERIFY(f.table.editing());
    edit->insertText(2, QStringLiteral("7"));
    QCOMPARE(f.editorText(), QStringLiteral("427"));
    edit->deleteText(0, 1);
    QCOMPARE(f.editorText(), QStringLiteral("27"));
    QCOMPARE(editor->textInterface()->text(0, 2), QStringLiteral("27"));
    testsupport::pressKey(Qt::Key_Return);
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(27));

    f.click(1, nameColumn);
    testsupport::pressKey(Qt::Key_F2);
    editor = QAccessible::queryAccessibleInterface(f.view->openCell().editor());
    editor->editableTextInterface()->insertText(0, QString(60, QLatin1Char('x')));
    QCOMPARE(f.editorText().size(), 50);
}

int main(int argc, char** argv) {
    AccessibleTest test;
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "AccessibleTest.moc"
