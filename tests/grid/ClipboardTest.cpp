// The grid and the desktop clipboard: a cell or every shown row copied out as a spreadsheet
// writes them, and blocks of cells pasted in as a spreadsheet puts them on the clipboard, each
// value through its field's rules.

#include "GridFixture.h"

#include "support/GuiTest.h"

#include "grid/PastedBlock.h"
#include "grid/TabSeparated.h"
#include "grid/filter/ColumnFilter.h"
#include "grid/filter/CustomFilterDialog.h"
#include "grid/filter/FilterBar.h"
#include "grid/filter/FilterController.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace gridtest;
using testsupport::pressKey;
using testsupport::typeText;

namespace {

using Rows = QList<QStringList>;

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

QString withControls(std::initializer_list<QString> parts) {
    QString text;
    for (const QString& part : parts)
        text += part;
    return text;
}

// Every row of the table in stored order: name, count and amount as the grid shows them.
Rows stored(const Fixture& f) {
    Rows rows;
    for (int r = 0; r < f.table.rowCount(); ++r)
        rows << QStringList{f.modelText(r, nameColumn), f.modelText(r, countColumn),
                            f.modelText(r, amountColumn)};
    return rows;
}

// The ways a person opens the grid's context menu on a cell.
enum class MenuWay { RightClick, MenuKey, ShiftF10, PlatformMenuKey };

// The ways a person pastes into an open cell's line editor.
enum class EditorPaste { CtrlV, ShiftInsert, MiddleButton, EditorMenu };

// Pastes the clipboard (the X11 selection for the middle button) into the open cell the way
// given; false when the way's menu did not open.
bool pasteInto(QLineEdit& editor, EditorPaste way) {
    switch (way) {
    case EditorPaste::CtrlV:
        pressKey(Qt::Key_V, Qt::ControlModifier);
        return true;
    case EditorPaste::ShiftInsert:
        pressKey(Qt::Key_Insert, Qt::ShiftModifier);
        return true;
    case EditorPaste::MiddleButton:
        // Pressed past the end of the text, so that the text goes there.
        QTest::mouseClick(&editor, Qt::MiddleButton, {},
                          QPoint(editor.width() - 2, editor.height() / 2));
        return true;
    case EditorPaste::EditorMenu: {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                                  editor.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&editor, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        // "&Paste", and its key after a tab, whatever the language.
        const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (action->text().endsWith(QLatin1Char('\t') + key)) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }
    }
    return false;
}

// Opens the grid's context menu on a cell the way given; the menu that opened, if any.
QMenu* openMenu(const Fixture& f, int row, int column, MenuWay way) {
    const QPoint centre = f.view->visualRect(f.cell(row, column)).center();
    if (way == MenuWay::RightClick) {
        // The press makes the cell current; Qt then asks for a context menu.
        QWidget* rows = f.view->viewport();
        QTest::mouseClick(rows, Qt::RightButton, {}, centre);
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre, rows->mapToGlobal(centre));
        QApplication::sendEvent(rows, &request);
    } else {
        f.click(row, column);
        if (way == MenuWay::MenuKey) {
            pressKey(Qt::Key_Menu);
        } else if (way == MenuWay::ShiftF10) {
            pressKey(Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // What Qt sends for the menu key on X11: a context menu event from the keyboard.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                      f.view->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(f.view, &request);
        }
    }
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* menuAction(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(MenuWay)
Q_DECLARE_METATYPE(EditorPaste)

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void tabSeparated_data();
    void tabSeparated();
    void readerBuildsOnlyWhatItIsAskedFor();
    void copyCell_data();
    void copyCell();
    void copiedCellPastesBackAsOneValue();
    void openCellKeepsItsOwnKeys();
    void pasteIntoAnOpenName_data();
    void pasteIntoAnOpenName();
    void pasteIntoAFullName();
    void filterValueTakesANamesCharacters();
    void copyShownRows();
    void copiedGridPastesBack();
    void pasteBlock_data();
    void pasteBlock();
    void largeBlockReadsOnlyWhatLands_data();
    void largeBlockReadsOnlyWhatLands();
    void pasteTargetsTheRowsShownWhenItBegins();
    void refusedValueStopsThePaste_data();
    void refusedValueStopsThePaste();
    void refusedValueLongerThanACellHolds();
    void roundTripBetweenGrids();
    void contextMenu_data();
    void contextMenu();
    void contextMenuDisablesWhatDoesNothing();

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
    QTest::newRow("a lone carriage return ends a row")
        << "a\rb\tc\r" << Rows{{"a"}, {"b", "c"}} << false;
    QTest::newRow("line ends only") << "\r\r\n\n" << Rows{{""}, {""}, {""}} << false;
    QTest::newRow("a tab at the end of the text") << "a\t" << Rows{{"a", ""}} << false;
    QTest::newRow("an unclosed quote runs to the end") << "\"a\tb\nc" << Rows{{"a\tb\nc"}} << false;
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

// Cells passed over and the rest of a row left unread are never built: the reader keeps only the
// cells it is asked for, and gives them as a whole reading would.
void ClipboardTest::readerBuildsOnlyWhatItIsAskedFor() {
    const QString text = QStringLiteral("ab\t\"c\td\"\"e\"\tskipped\r\n"
                                        "\"quoted\nskipped\"\tfg\n"
                                        "h\n"
                                        "never\tread\n");
    grid::TabSeparatedReader reader(text);
    QString cell;
    QVERIFY(reader.nextRow());
    QVERIFY(reader.nextCell(&cell));
    QCOMPARE(cell, QStringLiteral("ab"));
    QVERIFY(reader.nextCell(&cell));
    QCOMPARE(cell, QStringLiteral("c\td\"e"));
    QVERIFY(reader.nextRow()); // "skipped" passed over
    QVERIFY(reader.nextCell(nullptr));
    QVERIFY(reader.nextCell(&cell));
    QCOMPARE(cell, QStringLiteral("fg"));
    QVERIFY(!reader.nextCell(&cell));
    QCOMPARE(cell, QStringLiteral("fg"));
    QVERIFY(reader.nextRow());
    QVERIFY(reader.nextCell(&cell));
    QCOMPARE(cell, QStringLiteral("h"));
    QCOMPARE(reader.built(), 2 + 5 + 2 + 1);
    QCOMPARE(reader.position(), text.indexOf(QStringLiteral("never")));
    QVERIFY(reader.nextRow());
    QVERIFY(!reader.nextRow());
    QVERIFY(!reader.nextCell(&cell));
    QCOMPARE(reader.position(), text.size());
}

void ClipboardTest::copyCell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// With no cell open the current cell's text goes out as shown (numbers without separators,
// negatives with "-") as a block of one cell, with its line end, as a spreadsheet copies a cell.
void ClipboardTest::copyCell() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {{1, amountColumn, "100000\n"},
                 {0, amountColumn, "-5\n"},
                 {1, nameColumn, "beta\n"},
                 {2, amountColumn, "\n"}};
    for (const auto& c : cells) {
        clipboard().setText(QStringLiteral("before"));
        f.click(c.row, c.column);
        pressKey(static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(clipboard().text(), QString::fromLatin1(c.text));
    }
    QVERIFY(!f.table.editing());
    QVERIFY(boxRecorder_.texts.isEmpty());
}

// A copied empty cell empties the cell it is pasted on, as in a spreadsheet; a name holding a tab
// comes back as one value, not as two cells.
void ClipboardTest::copiedCellPastesBackAsOneValue() {
    Fixture f;
    f.click(2, amountColumn); // empty
    pressKey(Qt::Key_C, Qt::ControlModifier);
    f.click(0, amountColumn);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.modelText(0, amountColumn), QString());
    QVERIFY(table::isNull(f.table.valueAt(0, f.amount->index())));
    QCOMPARE(f.table.state(), table::TableState::Edit);

    f.table.moveTo(1);
    f.table.edit();
    f.name->setAsText("x\ty");
    f.table.post();
    f.click(1, nameColumn);
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard().text(), QStringLiteral("\"x\ty\"\n"));
    f.click(3, nameColumn);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(boxRecorder_.texts.isEmpty());
    // Pasted into a name, the tab is a space (see pasteBlock); the count beside it is untouched.
    QCOMPARE(stored(f)[3], (QStringList{"x y", "", "7"}));
    QCOMPARE(f.table.currentRow(), 3);
}

// In an open cell the clipboard keys are the line editor's: they copy and paste its text.
void ClipboardTest::openCellKeepsItsOwnKeys() {
    Fixture f;
    f.click(1, countColumn);
    typeText(QStringLiteral("12"));
    QVERIFY(f.view->openCell().isOpen());
    f.view->openCell().editor()->selectAll();
    pressKey(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard().text(), QStringLiteral("12"));

    clipboard().setText(QStringLiteral("7\n8"));
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(f.view->openCell().isOpen());
    QVERIFY(f.editorText().startsWith(QStringLiteral("12")));
    // Nothing reached the other rows.
    QCOMPARE(f.modelText(2, countColumn), QStringLiteral("2"));
    QVERIFY(boxRecorder_.texts.isEmpty());
}

void ClipboardTest::pasteIntoAnOpenName_data() {
    QTest::addColumn<EditorPaste>("way");
    QTest::newRow("Ctrl+V") << EditorPaste::CtrlV;
    QTest::newRow("Shift+Insert") << EditorPaste::ShiftInsert;
    QTest::newRow("middle button") << EditorPaste::MiddleButton;
    QTest::newRow("the editor's menu") << EditorPaste::EditorMenu;
}

// Text pasted into an open name goes in as typed, by each way the line editor pastes: the cell
// shows what Enter stores, the cursor stands after what was pasted, and one undo takes it back.
void ClipboardTest::pasteIntoAnOpenName() {
    QFETCH(EditorPaste, way);
    const QClipboard::Mode mode =
        way == EditorPaste::MiddleButton ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode == QClipboard::Selection && !clipboard().supportsSelection())
        QSKIP("This platform has no selection to paste with the middle button (X11 has)");
    Fixture f;
    f.click(0, nameColumn);
    pressKey(Qt::Key_F2);
    pressKey(Qt::Key_End);
    QLineEdit* editor = f.view->openCell().editor();
    QVERIFY(editor);
    clipboard().setText(QStringLiteral("A\tB\u0001C\r\nD") + QChar(0xDC00), mode);

    QVERIFY(pasteInto(*editor, way));
    const QString pasted = QStringLiteral("AlphaA BC D");
    QCOMPARE(f.editorText(), pasted);
    QCOMPARE(editor->cursorPosition(), pasted.size());
    QVERIFY(f.table.editing());
    editor->undo();
    QCOMPARE(f.editorText(), QStringLiteral("Alpha"));
    editor->redo();
    QCOMPARE(f.editorText(), pasted);

    pressKey(Qt::Key_Return);
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(f.modelText(0, nameColumn), pasted);
    QVERIFY(boxRecorder_.texts.isEmpty());
}

// Pasted into the middle of a name near its size, what does not fit is the end of what was pasted,
// as typing it would drop; the cursor stands after what went in, and one undo takes it back.
void ClipboardTest::pasteIntoAFullName() {
    Fixture f;
    const QString name = QString(47, QLatin1Char('x'));
    f.enter(0, nameColumn, name);
    f.click(0, nameColumn);
    pressKey(Qt::Key_F2);
    pressKey(Qt::Key_Home);
    pressKey(Qt::Key_Right);
    clipboard().setText(QStringLiteral("\U0001D538\u0001b\tcd"));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    const QString pasted = QStringLiteral("x\U0001D538b ") + name.mid(1);
    QCOMPARE(f.editorText(), pasted);
    QCOMPARE(f.view->openCell().editor()->cursorPosition(), 5);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editorText(), name);
}

// The custom filter's value for a name column is compared with names: it takes their characters,
// so that it shows what is compared.
void ClipboardTest::filterValueTakesANamesCharacters() {
    Fixture f;
    f.filter()->openCustomDialog(nameColumn);
    grid::CustomFilterDialog* dialog = f.filter()->dialog();
    QVERIFY(dialog);
    QLineEdit* value = dialog->valueBox(0)->lineEdit();
    value->setFocus();
    QTRY_VERIFY(value->hasFocus());
    // A copied cell ends in a line end.
    clipboard().setText(QStringLiteral("beta\tx\u0001\n"));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dialog->valueBox(0)->currentText(), QStringLiteral("beta x "));
    dialog->reject();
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

// Copied with every shown row and pasted back on the top-left cell, the grid's rows get their
// copied values again: the caption line is recognised and skipped, and the rows end as typing the
// values would leave them (those passed over stored, the last one being edited). The same lines
// pasted one column further are values, captions included.
void ClipboardTest::copiedGridPastesBack() {
    Fixture f;
    f.clickHeader(nameColumn); // Alpha, beta, delta, Gamma
    pressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const Rows copied = stored(f);

    f.enter(1, countColumn, QStringLiteral("99"), Qt::Key_Down);
    f.enter(2, nameColumn, QStringLiteral("delta2")); // still shown third
    f.enter(2, amountColumn, QString());
    QTest::mouseClick(f.navButton(Navigator::Post), Qt::LeftButton);
    QVERIFY(stored(f) != copied);

    f.click(3, amountColumn);
    pressKey(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.view->currentIndex(), f.cell(0, nameColumn));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(boxRecorder_.texts.isEmpty());
    QCOMPARE(stored(f), copied);
    QCOMPARE(f.currentTableRow(), f.tableRowAt(3));
    QCOMPARE(f.table.state(), table::TableState::Edit);
    QCOMPARE(f.view->tableModel()
                 ->headerData(f.table.currentRow(), Qt::Vertical, grid::TableModel::RowStateRole)
                 .toInt(),
             int(grid::TableModel::EditedRow));
    QTest::mouseClick(f.navButton(Navigator::Cancel), Qt::LeftButton);
    QCOMPARE(stored(f), copied); // the rows passed over were stored

    f.click(0, countColumn);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxRecorder_.texts,
             QStringList{"'Название' is not a valid integer value for field 'COUNT'"});
    QCOMPARE(f.editorText(), QStringLiteral("Название"));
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
        << Rows{{"Name with tab", "", "-5"},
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
    // Typing cannot put a control character into a name: a tab or a line end of any kind is one
    // space, any other control character is dropped.
    QTest::newRow("control characters in a name")
        << 0 << nameColumn
        << withControls({"\"a\tb\r\nc\rd\ne\"\t1\n\"", QChar(0), "x", QChar(1), "y", QChar(0x7F),
                         QChar(0x85), "z", QChar(0x1B), "\"\t2\n"})
        << Rows{{"a b c d e", "1", "-5"},
                {"xyz", "2", "100000"},
                {"Gamma", "2", ""},
                {"delta", "", "7"}}
        << 1;
    QTest::newRow("the size counts what is left")
        << 3 << nameColumn
        << withControls({QString(49, QLatin1Char('x')), QChar(1), QChar(2), "yz"})
        << Rows{{"Alpha", "3", "-5"},
                {"beta", "1", "100000"},
                {"Gamma", "2", ""},
                {QString(49, QLatin1Char('x')) + "y", "", "7"}}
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
    QVERIFY(!f.view->openCell().isOpen());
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

void ClipboardTest::largeBlockReadsOnlyWhatLands_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<Rows>("landed");      // the cells that land, top to bottom
    QTest::addColumn<qsizetype>("readTo"); // how far the text is read

    QString rows;
    for (int i = 0; i < 200000; ++i)
        rows += QStringLiteral("n%1\t%2\t%3\r\n").arg(i).arg(i % 7).arg(-i);
    QTest::newRow("200000 rows")
        << rows << Rows{{"n0", "0", "0"}, {"n1", "1", "-1"}, {"n2", "2", "-2"}, {"n3", "3", "-3"}}
        << rows.indexOf(QStringLiteral("n4\t"));
    QString line;
    for (int i = 0; i < 1000000; ++i)
        line += QStringLiteral("7\t");
    QTest::newRow("one line of a million cells") << line << Rows{{"7", "7", "7"}} << line.size();
    const QString lineEnds(1000000, QLatin1Char('\r'));
    QTest::newRow("a million line ends")
        << lineEnds << Rows{{""}, {""}, {""}, {""}} << qsizetype(4);
}

// A clipboard far larger than the grid costs what lands: the cells that land are the only ones
// built, and the text is read no further than the last row that lands.
void ClipboardTest::largeBlockReadsOnlyWhatLands() {
    QFETCH(QString, block);
    QFETCH(Rows, landed);
    QFETCH(qsizetype, readTo);

    Fixture f;
    grid::TabSeparatedReader reader(block);
    const grid::PasteArea area{{0, 1, 2, 3}, {nameColumn, countColumn, amountColumn}};
    QVERIFY(!grid::pasteBlock(reader, area, *f.view->tableModel()));
    qsizetype landedSize = 0;
    for (int r = 0; r < landed.size(); ++r) {
        for (int c = 0; c < landed[r].size(); ++c) {
            QCOMPARE(f.modelText(r, c), landed[r][c]);
            landedSize += landed[r][c].size();
        }
    }
    QCOMPARE(reader.built(), landedSize);
    QCOMPARE(reader.position(), readTo);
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
    // Number cells keep their rules: a control character is refused as it is.
    QTest::newRow("a line end") << "12\n"
                                << "'12\n' is not a valid integer value for field 'COUNT'";
}

// Exactly as typing it would: the field's own message, the cell open with the refused text, the
// rows before it stored, nothing after it touched.
void ClipboardTest::refusedValueStopsThePaste() {
    QFETCH(QString, refused);
    QFETCH(QString, box);

    Fixture f;
    f.click(0, nameColumn);
    clipboard().setText(
        grid::toTabSeparated({{"A", "5"}, {"B", "6"}, {"C", refused, "1"}, {"D", "7"}}));
    pressKey(Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(boxRecorder_.texts, QStringList{box});
    QVERIFY(f.view->openCell().isOpen());
    QCOMPARE(f.editorText(), refused);
    QCOMPARE(f.view->currentIndex(), f.cell(2, countColumn));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.view->openCell().editor()));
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

// A refused value longer than a line editor holds: the cell keeps as much as it can, and what it
// keeps is not judged again (forty thousand zeros are a number; with an x after them they are
// not, and the paste must not store the zeros instead).
void ClipboardTest::refusedValueLongerThanACellHolds() {
    Fixture f;
    const QString refused = QString(40000, QLatin1Char('0')) + QLatin1Char('x');
    f.click(1, countColumn);
    clipboard().setText(refused);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxRecorder_.texts,
             QStringList{"'" + refused + "' is not a valid integer value for field 'COUNT'"});
    QVERIFY(f.view->openCell().isOpen());
    QVERIFY(refused.startsWith(f.editorText()));
    QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(1));
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Escape);
    QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(1));
    QCOMPARE(f.table.state(), table::TableState::Browse);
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
    // The caption line is skipped; every row of the first grid lands in its shown order.
    QVERIFY(copied.startsWith(QStringLiteral("Название\tЧисло\tСумма\n")));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(to.navButton(Navigator::Post), Qt::LeftButton);
    QVERIFY(boxRecorder_.texts.isEmpty());
    QCOMPARE(stored(to), (Rows{{"Alpha", "3", "-5"},
                               {"beta", "1", "100000"},
                               {"delta", "", "7"},
                               {"Gamma", "2", ""}}));
}

void ClipboardTest::contextMenu_data() {
    QTest::addColumn<MenuWay>("way");
    QTest::newRow("right click") << MenuWay::RightClick;
    QTest::newRow("menu key") << MenuWay::MenuKey;
    QTest::newRow("Shift+F10") << MenuWay::ShiftF10;
    QTest::newRow("the platform's menu key event") << MenuWay::PlatformMenuKey;
}

// The clipboard within the mouse's reach: a popup menu of the grid's three clipboard commands,
// each with its keys, opened on the cell that became current, and doing what its keys do.
void ClipboardTest::contextMenu() {
    QFETCH(MenuWay, way);
    Fixture f;
    // The window's own font, which the menu takes as the grid's other windows do.
    QFont font = f.window.font();
    font.setPixelSize(17);
    f.window.setFont(font);
    clipboard().setText(QStringLiteral("42\n"));
    QMenu* menu = openMenu(f, 2, countColumn, way);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("GridMenu"));
    QCOMPARE(menu->font(), f.view->font());
    QCOMPARE(f.view->currentIndex(), f.cell(2, countColumn));
    QStringList texts;
    QStringList keys;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        keys << action->shortcut().toString();
        QVERIFY(action->isShortcutVisibleInContextMenu());
        QVERIFY(action->isEnabled());
    }
    QCOMPARE(texts, (QStringList{"Copy", "Copy All Rows", "Paste"}));
    QCOMPARE(keys, (QStringList{"Ctrl+C", "Ctrl+Shift+C", "Ctrl+V"}));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::PopupMenu);
    // At the click, or under the current cell.
    const QRect cell(
        f.view->viewport()->mapToGlobal(f.view->visualRect(f.cell(2, countColumn)).topLeft()),
        f.view->visualRect(f.cell(2, countColumn)).size());
    QVERIFY(cell.adjusted(0, 0, 0, 1).contains(menu->pos()));

    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menuAction(*menu, QStringLiteral("Paste"))).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(f.modelText(2, countColumn), QStringLiteral("42"));
    QCOMPARE(f.table.state(), table::TableState::Edit);

    QVERIFY(openMenu(f, 1, amountColumn, way));
    QApplication::activePopupWidget()->setFocus();
    pressKey(Qt::Key_Down); // Copy
    pressKey(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(clipboard().text(), QStringLiteral("100000\n"));
    QVERIFY(boxRecorder_.texts.isEmpty());
}

// Paste without an editable cell, Copy without a current cell; and an open cell keeps its line
// editor's own menu. Paste stays on with nothing on the clipboard: the menu never asks it.
void ClipboardTest::contextMenuDisablesWhatDoesNothing() {
    const auto enabled = [](QMenu* menu) {
        if (!menu)
            return QStringList{"no menu"};
        QStringList on;
        for (QAction* action : menu->actions())
            if (action->isEnabled())
                on << action->text();
        menu->close();
        return on;
    };
    Fixture f(/*amountEditable=*/false);
    clipboard().clear();
    QCOMPARE(enabled(openMenu(f, 1, nameColumn, MenuWay::RightClick)),
             (QStringList{"Copy", "Copy All Rows", "Paste"}));
    QCOMPARE(enabled(openMenu(f, 1, amountColumn, MenuWay::RightClick)),
             (QStringList{"Copy", "Copy All Rows"}));
    QCOMPARE(enabled(openMenu(f, 1, countColumn, MenuWay::RightClick)),
             (QStringList{"Copy", "Copy All Rows", "Paste"}));

    QVERIFY(f.gridControl->filter()->setColumnFilter(
        nameColumn, grid::ColumnFilter::equalTo(QStringLiteral("none"))));
    QCOMPARE(f.rows(), 0);
    f.view->setFocus();
    pressKey(Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(enabled(menu), QStringList{"Copy All Rows"});
    QTRY_VERIFY(!QApplication::activePopupWidget());
    f.gridControl->filterBar()->clearButton()->click();

    f.click(1, countColumn);
    typeText(QStringLiteral("7"));
    QVERIFY(f.view->openCell().isOpen());
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                              f.view->openCell().editor()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.view->openCell().editor(), &request);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QVERIFY(popup->objectName() != QStringLiteral("GridMenu"));
    popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    pressKey(Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.view->openCell().isOpen());
}

int main(int argc, char** argv) {
    ClipboardTest test;
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "ClipboardTest.moc"
