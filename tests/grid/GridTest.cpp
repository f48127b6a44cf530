// The grid control against a small table (a name, an unsigned 16-bit and a signed 32-bit
// number), driven with real key presses and mouse clicks on the offscreen platform.

#include "GridFixture.h"

#include "support/GuiTest.h"

#include "grid/RowMoves.h"

#include "table/DataError.h"
#include "table/TableCopy.h"

#include <QAccessible>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gridtest;
using testsupport::pressKey;
using testsupport::typeText;

namespace {

// The ways a test leaves an open cell of the first row; ClickSameRow clicks the name column of
// that same row.
enum class Leave { Enter, Tab, Down, Click, ClickSameRow };

// How the table ends the edit of a row whose cell is open.
enum class EndOfEdit { Cancel, NavigatorCancel, Copy, Reopen };

} // namespace

// Lets QTest data tables and QFETCH carry both enums as column types.
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(EndOfEdit)

class GridTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void showsTheTableAsDeclared();
    void typingEditsAndLeavingHandsOver_data();
    void typingEditsAndLeavingHandsOver();
    void refusedTextKeepsTheCellOpen_data();
    void refusedTextKeepsTheCellOpen();
    void openCellWaitsForTheTableToAsk_data();
    void openCellWaitsForTheTableToAsk();
    void tableEndingTheEditClosesTheCell_data();
    void tableEndingTheEditClosesTheCell();
    void nameCellTakesFiftyCharacters();
    void keyTheOpenCellIgnores_data();
    void keyTheOpenCellIgnores();
    void readOnlyColumnCannotBeEdited();
    void noKeyInsertsOrDeletesRows_data();
    void noKeyInsertsOrDeletesRows();
    void navigatorButtons();
    void navigatorGlyphsStayReadable_data();
    void navigatorGlyphsStayReadable();
    void navigatorEnableRules_data();
    void navigatorEnableRules();
    void navigatorWalksTheShownOrder();
    void sortingChangesOnlyTheView();
    void viewFollowsTheTableCursorWhileSorted();
    void filteredWalkIsNotSteeredByTheView();
    void suspendedTableRefreshesOnceOnResume();
    void rebuildingTheTableShowsEveryStep();
    void tableDestroyedBeforeTheGrid();
    void accessibleTexts();
    void headerFollowsTheFont();
    void cutCellShowsItsTextOnHover();
    void emptyGridShowsItHasTheKeyboard();

private:
    // Collects the texts of message boxes shown during a test. init clears it before every test
    // function and every data row, so each check sees only its own messages.
    testsupport::BoxRecorder boxes_;
};

// Leaves the open cell of the first row the given way; a click on another row lands in
// `otherRowColumn` of the third row.
static void leaveCell(Fixture& f, Leave leave, int otherRowColumn) {
    // Click targets shown row 2, so a sorted view could land on a different table row. Every
    // caller uses the fixture's stored order.
    switch (leave) {
    case Leave::Enter:
        pressKey(Qt::Key_Return);
        break;
    case Leave::Tab:
        pressKey(Qt::Key_Tab);
        break;
    case Leave::Down:
        pressKey(Qt::Key_Down);
        break;
    case Leave::Click:
        f.click(2, otherRowColumn);
        break;
    case Leave::ClickSameRow:
        f.click(0, nameColumn);
        break;
    }
}

void GridTest::init() {
    boxes_.clear();
}

void GridTest::showsTheTableAsDeclared() {
    Fixture f;
    grid::TableModel* model = f.view->tableModel();
    QCOMPARE(model->columnCount(), 3); // RecId has no column
    // Columns are named with a 1-based number, so the column at index 1 is GridTVColumn2.
    QCOMPARE(f.view->column(countColumn)->objectName(), QStringLiteral("GridTVColumn2"));

    QCOMPARE(f.modelText(0, nameColumn), QStringLiteral("Alpha"));
    QCOMPARE(f.modelText(0, amountColumn), QStringLiteral("-5"));
    QCOMPARE(f.modelText(1, amountColumn), QStringLiteral("100000")); // no group separator
    QCOMPARE(f.modelText(2, amountColumn), QString());                // empty shows empty
    // Masks out the vertical alignment bits so that only left or right is compared: text to the
    // left, numbers to the right.
    const auto alignment = [&](int column) {
        return model->index(0, column).data(Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(nameColumn), int(Qt::AlignLeft));
    QCOMPARE(alignment(countColumn), int(Qt::AlignRight));

    // Stored order, not sorted by the first column, and the table's current row is current.
    QCOMPARE(f.view->horizontalHeader()->sortIndicatorSection(), -1);
    // With no sort indicator, shown row i is table row i for all four rows.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(f.tableRowAt(row), row);
    QCOMPARE(f.currentTableRow(), 0);

    int digit = f.view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // A column added without a width gets ten digit advances plus 4 pixels. For example, a '0' of
    // 7 pixels gives 74.
    QCOMPARE(f.view->column(countColumn)->width(), 10 * digit + 4);
    // The window's font may come after the columns; the default width follows it.
    QFont larger = f.window.font();
    larger.setPixelSize(23);
    // The new font reaches the grid through the window, and the count column's default width is
    // computed again. The name column keeps its explicit 77.
    f.window.setFont(larger);
    digit = QFontMetrics(larger).horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(f.view->column(countColumn)->width(), 10 * digit + 4);
    QCOMPARE(f.view->column(nameColumn)->width(), 77);
    // Widths below the minimum are raised to grid::minimumColumnWidth instead of being stored as
    // given.
    f.view->column(amountColumn)->setWidth(5);
    QCOMPARE(f.view->column(amountColumn)->width(), grid::minimumColumnWidth);

    // Widths stay when the window is resized; what does not fit scrolls.
    f.view->column(nameColumn)->setWidth(500);
    f.window.resize(600, 260);
    // Runs the pending resize and layout events before the widths are read.
    QTest::qWait(0);
    QCOMPARE(f.view->column(nameColumn)->width(), 500);
    QCOMPARE(f.view->column(countColumn)->width(), 10 * digit + 4);
    // A 500-pixel name column is wider than the viewport, so the horizontal scroll bar gets a
    // range instead of the columns shrinking.
    QVERIFY(f.view->horizontalScrollBar()->maximum() > 0);
}

void GridTest::typingEditsAndLeavingHandsOver_data() {
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<bool>("posted");

    // Enter and Tab hand the text to the row and keep the row edit open. Down and a click on
    // another row also post it. Clicking the same row only hands over.
    QTest::newRow("Enter stays on the cell") << Leave::Enter << 0 << countColumn << false;
    QTest::newRow("Tab goes to the next cell") << Leave::Tab << 0 << amountColumn << false;
    QTest::newRow("Down posts the row") << Leave::Down << 1 << countColumn << true;
    QTest::newRow("a click on another row posts") << Leave::Click << 2 << countColumn << true;
    QTest::newRow("a click in the same row") << Leave::ClickSameRow << 0 << nameColumn << false;
}

void GridTest::typingEditsAndLeavingHandsOver() {
    QFETCH(Leave, leave);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(bool, posted);

    Fixture f;
    f.click(0, countColumn);
    typeText(QStringLiteral("12"));
    QVERIFY(f.view->openCell().isOpen());
    QCOMPARE(f.editorText(), QStringLiteral("12"));
    QCOMPARE(f.table.state(), table::TableState::Edit); // at the first key
    QCOMPARE(f.view->tableModel()->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Alpha, current row, editing"));
    QCOMPARE(f.table.valueAt(0, f.count->index()), FieldValue(3)); // not yet handed over

    // A click on another row lands in the count column of shown row 2, which is table row 2 here.
    leaveCell(f, leave, countColumn);

    QVERIFY(boxes_.texts.isEmpty());
    QVERIFY(!f.view->openCell().isOpen());
    // In every case the typed 12 reaches the row. `posted` tells whether the row edit also ended.
    QCOMPARE(f.table.valueAt(0, f.count->index()), FieldValue(12));
    QCOMPARE(f.table.editing(), !posted);
    QCOMPARE(f.table.currentRow(), currentRow);
    QCOMPARE(f.currentTableRow(), currentRow);
    QCOMPARE(f.view->currentIndex().column(), currentColumn);
    QCOMPARE(f.modelText(0, countColumn), QStringLiteral("12"));
}

void GridTest::refusedTextKeepsTheCellOpen_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Leave>("leave");

    // The messages must match word for word, one for each kind of refusal: not a number, outside
    // 0..65535 for the unsigned 16-bit COUNT, and a fraction in the 32-bit AMOUNT.
    const QString notInteger =
        QStringLiteral("'abc' is not a valid integer value for field 'COUNT'");
    const QString outOfRange = QStringLiteral(
        "70000 is not a valid value for field 'COUNT'. The allowed range is 0 to 65535.");
    const QString notInteger32 =
        QStringLiteral("'1.5' is not a valid integer value for field 'AMOUNT'");
    const std::pair<const char*, Leave> ways[] = {{"Enter", Leave::Enter},
                                                  {"Tab", Leave::Tab},
                                                  {"Down", Leave::Down},
                                                  {"click on another row", Leave::Click},
                                                  {"click in the same row", Leave::ClickSameRow}};
    // Three refused texts times five ways of leaving make 15 data rows.
    for (const auto& [way, leave] : ways) {
        QTest::addRow("abc, %s", way)
            << countColumn << QStringLiteral("abc") << notInteger << leave;
        QTest::addRow("70000, %s", way)
            << countColumn << QStringLiteral("70000") << outOfRange << leave;
        QTest::addRow("1.5 in a 32-bit field, %s", way)
            << amountColumn << QStringLiteral("1.5") << notInteger32 << leave;
    }
}

void GridTest::refusedTextKeepsTheCellOpen() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(Leave, leave);

    Fixture f;
    const table::Field* field = column == countColumn ? f.count : f.amount;
    const FieldValue before = f.table.valueAt(0, field->index());
    f.click(0, column);
    typeText(text);
    // A click on another row aims at the name column here, so the check shows that the click does
    // not move the current cell off the refused one.
    leaveCell(f, leave, nameColumn);

    // Exactly one message box per refusal, whichever way the cell was left.
    QCOMPARE(boxes_.texts, QStringList{message});
    QVERIFY(f.view->openCell().isOpen());
    QCOMPARE(f.editorText(), text);
    // Focus goes back to the editor with the refused text selected, so the next keys replace it.
    QCOMPARE(QApplication::focusWidget(), f.view->openCell().editor());
    QCOMPARE(qobject_cast<QLineEdit*>(f.view->openCell().editor())->selectedText(), text);
    QCOMPARE(f.view->currentIndex(), f.cell(0, column));
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    // The refused text never reaches the table, and the stored value from before the click is
    // kept.
    QCOMPARE(f.table.valueAt(0, field->index()), before);

    // Escape abandons the cell, Escape again the row's edit.
    pressKey(Qt::Key_Escape);
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(f.table.state(), table::TableState::Edit);
    pressKey(Qt::Key_Escape);
    QCOMPARE(f.table.state(), table::TableState::Browse);
    QCOMPARE(f.table.valueAt(0, field->index()), before);
    QCOMPARE(f.view->tableModel()->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Alpha, current row"));
    // Neither Escape shows a message: the one box is still the refusal's.
    QCOMPARE(boxes_.texts.size(), 1);
}

void GridTest::openCellWaitsForTheTableToAsk_data() {
    QTest::addColumn<QString>("text");
    // The other two columns expect each request, a move or a post, to take valid text and to stop
    // at refused text.
    QTest::addColumn<bool>("byMove"); // asked by a move from code, else by a post
    QTest::addColumn<bool>("taken");

    QTest::newRow("post takes it") << QStringLiteral("7") << false << true;
    QTest::newRow("a move takes it") << QStringLiteral("7") << true << true;
    QTest::newRow("post stops at a refusal") << QStringLiteral("x") << false << false;
    QTest::newRow("a move stops at a refusal") << QStringLiteral("x") << true << false;
}

void GridTest::openCellWaitsForTheTableToAsk() {
    QFETCH(QString, text);
    QFETCH(bool, byMove);
    QFETCH(bool, taken);

    Fixture f;
    f.click(1, countColumn);
    typeText(text);
    // Focus leaves the grid: the cell stays open and nothing is handed over.
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.button);
    QVERIFY(f.view->openCell().isOpen());
    QCOMPARE(f.editorText(), text);
    // 1 is beta's stored COUNT, still unchanged.
    QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(1));

    // Both requests come from code, not from the grid. The table must first get the open cell's
    // text, so the cell is handed over or refused at this point.
    const auto ask = [&] {
        if (byMove)
            f.table.first();
        else
            f.table.post();
    };
    if (taken) {
        ask();
        QVERIFY(!f.view->openCell().isOpen());
        QCOMPARE(f.table.state(), table::TableState::Browse);
        QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(7));
        // A move ends on row 0. A post stays on row 1, and the view follows in both cases.
        QCOMPARE(f.table.currentRow(), byMove ? 0 : 1);
        QCOMPARE(f.currentTableRow(), f.table.currentRow());
    } else {
        // A refused text makes the table's own call throw DataError. The row stays in Edit on row
        // 1, the cell stays open and the stored value is unchanged.
        QVERIFY_THROWS_EXCEPTION(table::DataError, ask());
        QVERIFY(f.view->openCell().isOpen());
        QCOMPARE(f.editorText(), text);
        QCOMPARE(f.table.state(), table::TableState::Edit);
        QCOMPARE(f.table.currentRow(), 1);
        QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(1));
    }
    QVERIFY(boxes_.texts.isEmpty()); // the caller's guard reports, not the grid
}

void GridTest::tableEndingTheEditClosesTheCell_data() {
    QTest::addColumn<EndOfEdit>("end");
    QTest::newRow("cancel") << EndOfEdit::Cancel;
    QTest::newRow("navigator's cancel") << EndOfEdit::NavigatorCancel;
    QTest::newRow("a copy settles without asking") << EndOfEdit::Copy;
    QTest::newRow("close and open") << EndOfEdit::Reopen;
}

void GridTest::tableEndingTheEditClosesTheCell() {
    QFETCH(EndOfEdit, end);

    Fixture f;
    f.click(0, nameColumn);
    typeText(QStringLiteral("Omega"));
    pressKey(Qt::Key_Tab); // NAME pending "Omega"
    // Now the NAME change is pending in the row, and the count cell is open with an unsent 9.
    typeText(QStringLiteral("9"));
    QVERIFY(f.view->openCell().isOpen());

    table::MemTable target;
    // Four ways the table ends the row edit without asking the grid first; each must close the
    // open cell.
    switch (end) {
    case EndOfEdit::Cancel:
        f.table.cancel();
        break;
    case EndOfEdit::NavigatorCancel:
        QTest::mouseClick(f.navButton(Navigator::Cancel), Qt::LeftButton);
        break;
    case EndOfEdit::Copy:
        table::copyTable(f.table, target);
        break;
    case EndOfEdit::Reopen:
        f.table.close();
        f.table.open();
        break;
    }

    // Whatever ended the edit, no cell stays open and the table is back in Browse.
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(f.table.state(), table::TableState::Browse);
    switch (end) {
    case EndOfEdit::Copy:
        // The name was set, so the copy stored it; the open cell was not asked for.
        QCOMPARE(f.modelText(0, nameColumn), QStringLiteral("Omega"));
        QCOMPARE(f.modelText(0, countColumn), QStringLiteral("3"));
        QCOMPARE(f.currentTableRow(), 3); // the copy leaves the table on its last row
        break;
    case EndOfEdit::Reopen:
        // Closing and reopening leaves the table with no rows, so the grid shows its empty-text
        // label.
        QCOMPARE(f.view->proxyModel()->rowCount(), 0);
        QVERIFY(f.gridControl->findChild<QLabel*>(QStringLiteral("GridEmptyText"))->isVisible());
        break;
    case EndOfEdit::Cancel:
    case EndOfEdit::NavigatorCancel:
        // Cancelling drops both the pending name and the unsent count.
        QCOMPARE(f.modelText(0, nameColumn), QStringLiteral("Alpha"));
        QCOMPARE(f.modelText(0, countColumn), QStringLiteral("3"));
        break;
    }
    QVERIFY(boxes_.texts.isEmpty());
}

void GridTest::nameCellTakesFiftyCharacters() {
    Fixture f;
    f.click(0, nameColumn);
    // 60 characters, every third one outside the Basic Multilingual Plane (two UTF-16 units).
    QString typed;
    // Every third character is outside the Basic Multilingual Plane; the others cycle through 32
    // code points from 0x0410.
    for (int i = 0; i < 60; ++i)
        typed += i % 3 == 2 ? QString::fromUcs4(U"\U0001D538") : QString(QChar(0x0410 + i % 32));
    typeText(typed);
    const QString kept = f.editorText();
    // The limit counts code points, not UTF-16 units. The first 50 characters hold 16 pairs (i =
    // 2, 5, …, 47) and 34 single units, which makes 66 units.
    QCOMPARE(kept.toUcs4().size(), 50);
    QVERIFY(typed.startsWith(kept)); // the first 50, no character split
    pressKey(Qt::Key_Return);
    QCOMPARE(f.modelText(0, nameColumn), kept);
}

// F2 in an open cell: the line edit does not take it, and the view must not hand it back.
void GridTest::keyTheOpenCellIgnores_data() {
    // F2 is sent either to the focused widget, which is the editor, or straight to the view, and
    // in both cases it must leave the open cell as it is.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("viewHasFocus");
    QTest::addColumn<QString>("message"); // when Enter confirms the text

    QTest::newRow("typed") << QStringLiteral("12") << false << QString();
    QTest::newRow("typed, the view has the keyboard") << QStringLiteral("12") << true << QString();
    QTest::newRow("refused") << QStringLiteral("abc") << false
                             << QStringLiteral(
                                    "'abc' is not a valid integer value for field 'COUNT'");
}

void GridTest::keyTheOpenCellIgnores() {
    QFETCH(QString, text);
    QFETCH(bool, viewHasFocus);
    QFETCH(QString, message);

    Fixture f;
    f.click(0, countColumn);
    typeText(text);
    // In the refused case, Enter first shows the message and keeps the cell open. The list is then
    // cleared so that only what F2 and the second Enter cause is counted.
    if (!message.isEmpty()) {
        pressKey(Qt::Key_Return);
        QCOMPARE(boxes_.texts, QStringList{message});
        boxes_.texts.clear();
    }
    if (viewHasFocus)
        QTest::keyClick(f.view, Qt::Key_F2);
    else
        pressKey(Qt::Key_F2);

    QVERIFY(f.view->openCell().isOpen());
    QCOMPARE(f.editorText(), text);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    pressKey(Qt::Key_Return);
    // Enter confirms the text after F2. Refused text brings the same message again and keeps the
    // cell open; accepted text closes the cell and shows in the model.
    QCOMPARE(boxes_.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.view->openCell().isOpen(), !message.isEmpty());
    if (message.isEmpty())
        QCOMPARE(f.modelText(0, countColumn), text);
}

void GridTest::readOnlyColumnCannotBeEdited() {
    // false makes AMOUNT read-only.
    Fixture f(false);
    f.click(1, amountColumn);
    // Typing, F2 and a double-click are all tried, and none of them may open the cell.
    typeText(QStringLiteral("5"));
    pressKey(Qt::Key_F2);
    f.doubleClick(1, amountColumn);
    QVERIFY(!f.view->openCell().isOpen());
    QCOMPARE(f.table.state(), table::TableState::Browse);
    // The model's own setData refuses too, so the column is read-only for code as well as for
    // keys.
    QVERIFY(!f.view->model()->setData(f.cell(1, amountColumn), QStringLiteral("5")));
    QCOMPARE(f.modelText(1, amountColumn), QStringLiteral("100000"));
    QCOMPARE(f.currentTableRow(), 1);
}

void GridTest::noKeyInsertsOrDeletesRows_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    QTest::newRow("Down past the last row") << int(Qt::Key_Down) << int(Qt::NoModifier);
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << int(Qt::NoModifier);
}

void GridTest::noKeyInsertsOrDeletesRows() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    // Starts on the last row, so Down and Page Down would go past the end if they appended.
    f.click(3, countColumn);
    pressKey(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.table.rowCount(), 4);
    QCOMPARE(f.view->proxyModel()->rowCount(), 4);
    // The RecIds 1 to 4 are still in their places, so no row was inserted, deleted or moved.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(f.table.recIdAt(row), row + 1);
    QCOMPARE(f.table.currentRow(), 3);
    QCOMPARE(f.table.state(), table::TableState::Browse);
}

void GridTest::navigatorButtons() {
    Fixture f;
    const QStringList names{"First record",  "Prior page",   "Prior record", "Next record",
                            "Next page",     "Last record",  "Post edit",    "Cancel edit",
                            "Save bookmark", "Goto bookmark"};
    // Exactly one tool button per name, with the names in Navigator::Button order from 0 to 9.
    const auto buttons = f.navigator()->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QToolButton* b = f.navButton(static_cast<Navigator::Button>(i));
        QCOMPARE(b->accessibleName(), names.at(i));
        QCOMPARE(b->toolTip(), names.at(i));
        // The buttons never take focus, so Tab skips them (checked below).
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        if (i > 0) // in this order, left to right
            QVERIFY(b->x() > f.navButton(static_cast<Navigator::Button>(i - 1))->x());
    }
    // Tab goes from the grid to the window's next control.
    f.view->setFocus();
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.button);
}

// Contrast as it is defined for what the eye must make out: relative luminances, 1:1 to 21:1.
static double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            // Channel values at or below 0.04045 lie on the linear segment; higher values follow
            // the 2.4 power curve.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a.toRgb());
    const double lb = luminance(b.toRgb());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void GridTest::navigatorGlyphsStayReadable_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("button");
    QTest::addColumn<QColor>("text");
    // Some rows give the button a colour different from the window's, so the glyph must stand out
    // on both.
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(239, 239, 239) << QColor(Qt::black);
    QTest::newRow("Adwaita dark") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35)
                                  << QColor(0xee, 0xee, 0xec);
    QTest::newRow("black") << QColor(Qt::black) << QColor(0x20, 0x20, 0x20) << QColor(Qt::white);
    QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80) << QColor(0x90, 0x90, 0x90)
                              << QColor(Qt::black);
    QTest::newRow("dark red") << QColor(0x50, 0x10, 0x10) << QColor(0x60, 0x18, 0x18)
                              << QColor(Qt::white);
}

// The "Post edit" tick and the "Cancel edit" cross keep their green and red, and stay readable
// (3:1) on the navigator and on a button in the palette's colours, also after the palette changes
// while the program runs.
void GridTest::navigatorGlyphsStayReadable() {
    QFETCH(QColor, window);
    QFETCH(QColor, button);
    QFETCH(QColor, text);
    Fixture f;
    QPalette palette = f.navigator()->palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    f.navigator()->setPalette(palette);

    // Next has no colour rule of its own; it shows that ordinary glyphs also keep the 3:1
    // contrast.
    for (const auto which : {Navigator::Post, Navigator::Cancel, Navigator::Next}) {
        // The glyph as drawn: its most opaque pixel is its ink.
        const QImage glyph = f.navButton(which)
                                 ->icon()
                                 .pixmap(QSize(16, 16), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // The scan starts from a fully transparent colour and keeps the first pixel found with the
        // highest alpha, scanning row by row. Edge pixels that blend into the background do not
        // decide the ink.
        QColor ink(0, 0, 0, 0);
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (const QColor pixel = glyph.pixelColor(x, y); pixel.alpha() > ink.alpha())
                    ink = pixel;
        QVERIFY2(contrastRatio(ink, window) >= 3.0, qPrintable(ink.name()));
        QVERIFY2(contrastRatio(ink, button) >= 3.0, qPrintable(ink.name()));
        if (which == Navigator::Post)
            QVERIFY2(ink.green() > ink.red() && ink.green() > ink.blue(), qPrintable(ink.name()));
        if (which == Navigator::Cancel)
            QVERIFY2(ink.red() > ink.green() && ink.red() > ink.blue(), qPrintable(ink.name()));
    }
}

void GridTest::navigatorEnableRules_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("bookmark");
    // First, PriorPage, Prior, Next, NextPage, Last, Post, Cancel, SaveBookmark, GotoBookmark
    QTest::addColumn<QList<bool>>("enabled");

    // On the first row, First, PriorPage and Prior are off. Post and Cancel are off without an
    // edit, and GotoBookmark is off with no bookmark saved.
    QTest::newRow("first row") << 0 << false << false << QList<bool>{0, 0, 0, 1, 1, 1, 0, 0, 1, 0};
    QTest::newRow("middle row, editing")
        << 2 << true << false << QList<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    QTest::newRow("last row, bookmark saved")
        << 3 << false << true << QList<bool>{1, 1, 1, 0, 0, 0, 0, 0, 1, 1};
}

void GridTest::navigatorEnableRules() {
    QFETCH(int, row);
    QFETCH(bool, edit);
    QFETCH(bool, bookmark);
    QFETCH(QList<bool>, enabled);

    Fixture f;
    f.table.moveTo(row);
    if (bookmark)
        QTest::mouseClick(f.navButton(Navigator::SaveBookmark), Qt::LeftButton);
    // With the view focused, a typed key opens the current cell and puts the row in Edit, which
    // turns Post and Cancel on.
    if (edit) {
        f.view->setFocus();
        typeText(QStringLiteral("4"));
    }
    for (int i = 0; i < Navigator::buttonCount; ++i)
        QVERIFY2(f.navButton(static_cast<Navigator::Button>(i))->isEnabled() == enabled.at(i),
                 qPrintable(f.navButton(static_cast<Navigator::Button>(i))->accessibleName()));
}

void GridTest::navigatorWalksTheShownOrder() {
    Fixture f;
    // The view's height is a header, two rows, a scroll bar and 4 pixels, so a page is exactly two
    // rows.
    f.window.resize(420, f.window.height()); // a page of 2 rows
    f.view->setFixedHeight(f.view->horizontalHeader()->height() +
                           2 * f.view->verticalHeader()->defaultSectionSize() +
                           f.view->horizontalScrollBar()->sizeHint().height() + 4);
    QTest::qWait(0);
    QCOMPARE(grid::pageRowCount(*f.view), 2);

    f.clickHeader(countColumn); // shown: delta, beta, Gamma, Alpha = table rows 3, 1, 2, 0
    // Each press must move the table and the view to the same row; otherwise the lambda's -1 fails
    // the comparison.
    const auto press = [&](Navigator::Button b) {
        QTest::mouseClick(f.navButton(b), Qt::LeftButton);
        // -1 when the view and the table disagree
        return f.currentTableRow() == f.table.currentRow() ? f.table.currentRow() : -1;
    };
    QCOMPARE(press(Navigator::First), 3);
    QCOMPARE(press(Navigator::Next), 1);
    QTest::mouseClick(f.navButton(Navigator::SaveBookmark), Qt::LeftButton);
    // From beta, shown row 1, a page of two reaches shown row 3, Alpha, which is table row 0.
    // PriorPage goes back to beta, table row 1.
    QCOMPARE(press(Navigator::NextPage), 0);
    QCOMPARE(press(Navigator::PriorPage), 1);
    QCOMPARE(press(Navigator::Last), 0);
    // From Alpha, last in the shown order, Prior goes to shown row 2, Gamma, which is table row 2,
    // not to stored row 1.
    QCOMPARE(press(Navigator::Prior), 2);
    QCOMPARE(press(Navigator::GotoBookmark), 1);
    // The row indicator makes the row clicked current.
    QHeaderView* indicator = f.view->verticalHeader();
    // Clicks the row indicator at shown row 2, which is Gamma, table row 2.
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                      QPoint(indicator->width() / 2, indicator->sectionViewportPosition(2) + 2));
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(f.currentTableRow(), 2);
    // Goes back to the bookmark, beta, before the edit below.
    QTest::mouseClick(f.navButton(Navigator::GotoBookmark), Qt::LeftButton);

    // An edited row is posted by the navigator's move, and the post button stores one in place.
    f.click(f.view->currentIndex().row(), countColumn);
    typeText(QStringLiteral("40"));
    // Beta was being edited, so the navigator's move posts its 40 before going to delta.
    QCOMPARE(press(Navigator::First), 3);
    QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(40));
    // The view still has the keyboard on the count column, so 41 opens delta's cell. Post hands it
    // over and stores it without moving.
    typeText(QStringLiteral("41"));
    QCOMPARE(press(Navigator::Post), 3);
    QCOMPARE(f.table.state(), table::TableState::Browse);
    QCOMPARE(f.table.valueAt(3, f.count->index()), FieldValue(41));
}

void GridTest::sortingChangesOnlyTheView() {
    Fixture f;
    f.table.moveTo(2);
    // Records the row values, the current row 2 and the Browse state, which sorting must leave as
    // they are.
    const TableSnapshot before(f.table); // on row 2, browsing
    const auto shownNames = [&] { return f.columnTexts(nameColumn); };

    f.clickHeader(countColumn);
    QCOMPARE(shownNames(), (QStringList{"delta", "beta", "Gamma", "Alpha"}));
    // A second click on the same header reverses the order.
    f.clickHeader(countColumn);
    QCOMPARE(shownNames(), (QStringList{"Alpha", "Gamma", "beta", "delta"}));
    f.clickHeader(nameColumn); // texts without regard to case
    QCOMPARE(shownNames(), (QStringList{"Alpha", "beta", "delta", "Gamma"}));
    QCOMPARE(
        f.view->proxyModel()->headerData(nameColumn, Qt::Horizontal, Qt::AccessibleDescriptionRole),
        QVariant(QStringLiteral("Sorted ascending")));

    // Sorting only reorders the view: the table's rows, current row and state are unchanged.
    QVERIFY(TableSnapshot(f.table) == before);
    QCOMPARE(f.currentTableRow(), 2);
}

void GridTest::viewFollowsTheTableCursorWhileSorted() {
    Fixture f;
    f.clickHeader(countColumn);
    f.clickHeader(countColumn); // descending: Alpha, Gamma, beta, delta
    // Moves made from code bring the view's current row along, whatever the sort.
    for (int row : {3, 0, 2, 1}) {
        f.table.moveTo(row);
        QCOMPARE(f.currentTableRow(), row);
    }
    // Code walking the table, writing every row, as a calculation does.
    f.table.first();
    int visited = 0;
    while (!f.table.eof()) {
        QCOMPARE(f.currentTableRow(), f.table.currentRow());
        f.table.edit();
        f.count->setAsInteger(10 + f.table.currentRow());
        f.table.post();
        QCOMPARE(f.currentTableRow(), f.table.currentRow());
        f.table.next();
        ++visited;
    }
    QCOMPARE(visited, 4);
    // next() at the last row sets eof and stays on row 3.
    QCOMPARE(f.table.currentRow(), 3);
    QCOMPARE(f.currentTableRow(), 3);
    // The written counts are 10 to 13 by row. Descending, delta's 13 comes first.
    QCOMPARE(f.cell(0, nameColumn).data().toString(), QStringLiteral("delta")); // 13 on top
}

void GridTest::filteredWalkIsNotSteeredByTheView() {
    Fixture f;
    // Shows only rows whose AMOUNT is not negative: writing -1 hides a row mid-walk.
    f.view->proxyModel()->setRowFilter([&f](int row) {
        const FieldValue& v = f.table.valueAt(row, f.amount->index());
        const auto* n = std::get_if<std::int32_t>(&v);
        return !n || *n >= 0;
    });
    QCOMPARE(f.view->proxyModel()->rowCount(), 3); // Alpha (-5) hidden: the table's current row
    QCOMPARE(f.table.currentRow(), 0);
    // The table's current row is hidden, yet the view still has a valid current index.
    QVERIFY(f.view->currentIndex().isValid());

    // Each write of -1 hides the row being walked. The walk still visits 0, 1, 2 and 3 in order,
    // because the view does not move the table's cursor when its current row disappears.
    std::vector<int> walked;
    f.table.first();
    while (!f.table.eof()) {
        walked.push_back(f.table.currentRow());
        f.table.edit();
        f.amount->setAsInteger(-1);
        f.table.post();
        QVERIFY(f.view->currentIndex().isValid() || f.view->proxyModel()->rowCount() == 0);
        f.table.next();
    }
    QCOMPARE(walked, (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(f.table.currentRow(), 3);
    QCOMPARE(f.view->proxyModel()->rowCount(), 0);
    auto* empty = f.gridControl->findChild<QLabel*>(QStringLiteral("GridEmptyText"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("<No data to display>"));

    // The table's current row stays current when the filter shows other rows again; a user's
    // move on a shown row moves it.
    f.view->proxyModel()->setRowFilter([&f](int row) { return row != f.table.currentRow(); });
    QCOMPARE(f.table.currentRow(), 3);
    QVERIFY(f.view->currentIndex().isValid());
    QVERIFY(!empty->isVisible());
    // A click by the user, unlike a filter change, moves the table to the row clicked.
    f.click(1, nameColumn);
    QCOMPARE(f.table.currentRow(), f.tableRowAt(1));
}

void GridTest::suspendedTableRefreshesOnceOnResume() {
    Fixture f;
    QSignalSpy resets(f.view->proxyModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(f.view->proxyModel(), &QAbstractItemModel::dataChanged);
    // While notifications are suspended, the model keeps its four rows and sends no signals, yet
    // its cells can still be read.
    f.table.suspendNotifications();
    f.table.last();
    f.table.edit();
    f.name->setAsText("Zeta");
    f.table.post();
    f.table.append();
    f.name->setAsText("Eta");
    f.table.post();
    QCOMPARE(f.view->proxyModel()->rowCount(), 4);
    // Row 3 already reads Zeta, although the model has sent no change for it.
    QCOMPARE(f.modelText(3, nameColumn), QStringLiteral("Zeta")); // read safely meanwhile
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 0);
    f.table.resumeNotifications();
    // Resuming sends a single reset, which brings in the appended fifth row; the view follows the
    // table to it.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(f.view->proxyModel()->rowCount(), 5);
    QCOMPARE(f.currentTableRow(), 4);
}

// The battle sheet is rebuilt this way, with the grid watching every step: closed, opened, each
// new row inserted before the one stored last; the model testers check every notification.
void GridTest::rebuildingTheTableShowsEveryStep() {
    Fixture f;
    // Sorted by name before the rebuild, so every step below is also checked against a sorted
    // proxy.
    f.clickHeader(nameColumn);
    f.table.close();
    QCOMPARE(f.view->proxyModel()->rowCount(), 0);
    f.table.open();
    for (const char* name : {"one", "two", "three"}) {
        // Each insert goes before the current row, which is the row posted last. The stored order
        // ends as three, two, one.
        f.table.insert();
        QCOMPARE(f.view->tableModel()
                     ->headerData(f.table.currentRow(), Qt::Vertical, Qt::AccessibleTextRole)
                     .toString(),
                 QStringLiteral("Current row, inserting"));
        f.name->setAsText(name);
        f.count->setAsInteger(0);
        f.table.post();
        QCOMPARE(f.currentTableRow(), f.table.currentRow());
    }
    f.table.insert();
    // The fourth new row is cancelled, so it must disappear from the model again.
    f.table.cancel(); // a new row dropped again
    QCOMPARE(f.view->proxyModel()->rowCount(), 3);
    QCOMPARE(f.modelText(0, nameColumn), QStringLiteral("three"));
    // Stored row 0 is three, but the sorted view still puts one first.
    QCOMPARE(f.cell(0, nameColumn).data().toString(), QStringLiteral("one")); // still sorted
    QCOMPARE(f.table.currentRow(), 0);
    QCOMPARE(f.currentTableRow(), 0);
    QVERIFY(!f.gridControl->findChild<QLabel*>(QStringLiteral("GridEmptyText"))->isVisible());
}

void GridTest::tableDestroyedBeforeTheGrid() {
    auto t = std::make_unique<table::MemTable>();
    t->addField("NAME", table::FieldType::Text, 10);
    t->open();
    t->append();
    t->fieldByName("NAME").setAsText("x");
    t->post();
    // The data source and the grid live on the stack, while the table is destroyed first, by
    // reset() below.
    grid::DataSource source(*t);
    grid::Grid g;
    g.view()->setDataSource(&source);
    g.view()->addColumn(QStringLiteral("Name"), QStringLiteral("NAME"), 50);
    QCOMPARE(g.view()->proxyModel()->rowCount(), 1);
    t.reset();
    // Both the data source and the view have let go of the destroyed table, and the view shows no
    // rows.
    QCOMPARE(source.table(), nullptr);
    QCOMPARE(g.view()->dataSource(), nullptr);
    QCOMPARE(g.view()->proxyModel()->rowCount(), 0);
}

void GridTest::accessibleTexts() {
    Fixture f;
    f.table.moveTo(1);
    QAccessibleInterface* tableIface = QAccessible::queryAccessibleInterface(f.view);
    QVERIFY(tableIface && tableIface->tableInterface());
    QAccessibleTableInterface* t = tableIface->tableInterface();
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->columnCount(), 3);
    const QStringList captions{"Название", "Число", "Сумма"};
    // The table's children: the corner, the column headers, then each row's header and cells.
    for (int c = 0; c < 3; ++c) {
        // Child 0 is the corner, so children 1 to 3 are the column headers.
        QAccessibleInterface* header = tableIface->child(1 + c);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), captions.at(c));
    }
    QCOMPARE(t->cellAt(1, nameColumn)->text(QAccessible::Name), QStringLiteral("beta"));
    QCOMPARE(t->cellAt(1, amountColumn)->text(QAccessible::Name), QStringLiteral("100000"));
    QCOMPARE(t->cellAt(2, amountColumn)->text(QAccessible::Name), QString());
    QVERIFY(t->cellAt(1, nameColumn)->state().focused);
    QVERIFY(!t->cellAt(0, nameColumn)->state().focused);
    const auto rowHeader = [&](int row) {
        // Each row has a header and three cells after the four leading children, so row r's header
        // is child (r + 1) × 4. For example, row 1 has header 8.
        QAccessibleInterface* header = tableIface->child((row + 1) * (3 + 1));
        return header->role() == QAccessible::RowHeader ? header->text(QAccessible::Name)
                                                        : QStringLiteral("?");
    };
    // A row header names its row (by its first text column) and says what its mark shows.
    QCOMPARE(rowHeader(1), QStringLiteral("beta, current row"));
    QCOMPARE(rowHeader(0), QStringLiteral("Alpha"));
    f.click(1, countColumn);
    typeText(QStringLiteral("5"));
    QCOMPARE(rowHeader(1), QStringLiteral("beta, current row, editing"));
    // The open cell is read with its column, and its description names its row.
    QAccessibleInterface* editor =
        QAccessible::queryAccessibleInterface(f.view->openCell().editor());
    QCOMPARE(editor->text(QAccessible::Name), QStringLiteral("Число"));
    QCOMPARE(editor->text(QAccessible::Description), QStringLiteral("beta"));
    // Closes the cell, then cancels the row's edit, so the table is back in Browse before the
    // navigator button is read.
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Escape);
    QAccessibleInterface* post =
        QAccessible::queryAccessibleInterface(f.navButton(Navigator::Post));
    QCOMPARE(post->text(QAccessible::Name), QStringLiteral("Post edit"));
}

// The captions' sizes are kept between measurements; a new font must measure them again.
void GridTest::headerFollowsTheFont() {
    Fixture f;
    QHeaderView* header = f.view->horizontalHeader();
    const int before = header->height();
    QFont larger = f.window.font();
    // Three times the pixel size makes the header's caption clearly taller.
    larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
    f.window.setFont(larger);
    // Delivers the font-change events before the header's size is read.
    QApplication::processEvents();
    QVERIFY(header->sizeHint().height() > before);
    // The header takes the height its new size hint asks for, not the one measured before.
    QCOMPARE(header->height(), header->sizeHint().height());
}

// A cell whose text does not fit its column shows it whole as a tooltip; one that fits shows none.
void GridTest::cutCellShowsItsTextOnHover() {
    Fixture f;
    // 24 pixels cut beta's "100000", while delta's "7" still fits.
    f.view->horizontalHeader()->resizeSection(amountColumn, 24);
    const auto hover = [&](int row) {
        const QPoint at = f.view->visualRect(f.cell(row, amountColumn)).center();
        QHelpEvent help(QEvent::ToolTip, at, f.view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(f.view->viewport(), &help);
    };
    hover(1);
    // Tooltips show and hide through events, so the check waits instead of reading once.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("100000"));
    hover(3); // "7"
    QTRY_VERIFY(!QToolTip::isVisible());
}

// A grid with no row shown has no current cell to show where the keyboard is: a focus frame round
// its rows does, while it has the keyboard and only then.
void GridTest::emptyGridShowsItHasTheKeyboard() {
    Fixture f;
    // Hides every row, so the view has no current cell.
    f.view->proxyModel()->setRowFilter([](int) { return false; });
    QCOMPARE(f.rows(), 0);
    QWidget* rows = f.view->viewport();
    const auto shot = [&] {
        QApplication::processEvents();
        // Grabs only the rows' area of the grid, the viewport mapped into the grid's coordinates.
        return f.gridControl->grab(QRect(rows->mapTo(f.gridControl, QPoint(0, 0)), rows->size()))
            .toImage();
    };
    f.button->setFocus();
    const QImage without = shot();
    f.view->setFocus();
    const QImage with = shot();
    // The style's focus frame: the edges of the rows' area change all the way round.
    int edges = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            // A 3-pixel band along each edge.
            const bool edge = x < 3 || y < 3 || x >= with.width() - 3 || y >= with.height() - 3;
            edges += edge && with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        }
    // At least 2 × (width + height) edge pixels must differ: about one per pixel of the outline,
    // so the frame runs all the way round and is not a single mark.
    QVERIFY2(edges >= 2 * (with.width() + with.height()), qPrintable(QString::number(edges)));
    f.button->setFocus();
    // Once the keyboard leaves the grid, the rows' area is drawn exactly as before, without the
    // frame.
    QCOMPARE(shot(), without);
}

int main(int argc, char** argv) {
    GridTest test;
    // The test object is run under one application object created for the whole run.
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "GridTest.moc"
