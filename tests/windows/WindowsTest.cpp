// The program's main use, through the real windows: amounts typed into the battle calculator's
// grid, unit types changed in the catalogue's grid, and the two buttons.

#include "support/GridDriver.h"
#include "support/ProgramParts.h"
#include "support/ProgramTest.h"
#include "support/UserInput.h"
#include "support/WorkedBattles.h"

#include "grid/Grid.h"
#include "grid/ProxyModel.h"
#include "grid/TableView.h"
#include "grid/filter/FilterBar.h"
#include "table/MemTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testsupport;

namespace {

const QString unitColumn = QStringLiteral("Тип юнита");
const QString attack = QStringLiteral("Атакует");
const QString defend = QStringLiteral("Защищается");

QString unitText(int unit) {
    return QString::fromUtf8(unitName(unit));
}

// LOST_A, REST_A, LOST_D, REST_D as the grid shows them.
QStringList shown(const RowResults& results) {
    QStringList texts;
    for (std::int32_t n : results)
        texts << QString::number(n);
    return texts;
}

enum class Button { Calc, Reset };

// Where pressing a button stops at a refused text, if anywhere.
enum class Refused { Nothing, UnitCell, AmountCell };

} // namespace

Q_DECLARE_METATYPE(const testsupport::WorkedBattle*)
Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Refused)

class WindowsTest : public ProgramTest {
    Q_OBJECT

public:
    WindowsTest()
        : ProgramTest(Start::MainWindowShown) {}

private slots:
    void startState();
    void workedExamples_data();
    void workedExamples();
    void pastedBattles_data();
    void pastedBattles();
    void tooLargeBattleIsRefused();
    void pendingEdits_data();
    void pendingEdits();
    void refusals_data();
    void refusals();
    void renamedUnitShowsAfterReset();
    void resetDropsTheOpenUnitCell_data();
    void resetDropsTheOpenUnitCell();
    void resetRestoresStartState();
    void sortingChangesNoResult();
    void readOnlyColumns();
    void tabOrderAndButtonKeys();
    void filterBarKeysKeepTheSheet();
    void filterBarInTheTabChain();

private:
    static void openBattle();
    static void openUnits();
    static GridDriver sheet();
    static GridDriver units();
    static table::MemTable& sheetTable();
    static table::MemTable& unitTable();
    static QPushButton* button(Button which);
    // LOST and REST of both sides as shown for one unit type.
    static QStringList results(const QString& unit);
    static void enterAmounts(const std::vector<Amount>& amounts);
    // Alt+Down in the grid, and Enter on the last value of the list it drops down.
    [[nodiscard]] static bool filterByKeys();
};

void WindowsTest::openBattle() {
    part<QAction>(QStringLiteral("miBattle"))->trigger();
    QTest::qWait(0);
}

void WindowsTest::openUnits() {
    part<QAction>(QStringLiteral("miUnit"))->trigger();
    QTest::qWait(0);
}

GridDriver WindowsTest::sheet() {
    return {
        part<grid::TableView>(childWindow(QStringLiteral("fBattle")), QStringLiteral("GridTV"))};
}

GridDriver WindowsTest::units() {
    return {part<grid::TableView>(childWindow(QStringLiteral("fUnit")), QStringLiteral("GridTV"))};
}

table::MemTable& WindowsTest::sheetTable() {
    return tableOf(childWindow(QStringLiteral("fBattle")));
}

table::MemTable& WindowsTest::unitTable() {
    return tableOf(childWindow(QStringLiteral("fUnit")));
}

QPushButton* WindowsTest::button(Button which) {
    return part<QPushButton>(childWindow(QStringLiteral("fBattle")),
                             which == Button::Calc ? QStringLiteral("btCalc")
                                                   : QStringLiteral("btReset"));
}

QStringList WindowsTest::results(const QString& unit) {
    GridDriver s = sheet();
    int row = s.rowOf(unitColumn, unit);
    QStringList shown;
    for (const char* caption : {"Потери ат.", "Остаток ат.", "Потери защ.", "Остаток защ."})
        shown << s.text(row, QString::fromUtf8(caption));
    return shown;
}

// Types each non-zero amount into its unit type's row and confirms it.
void WindowsTest::enterAmounts(const std::vector<Amount>& amounts) {
    GridDriver s = sheet();
    for (const Amount& a : amounts) {
        const int row = s.rowOf(unitColumn, unitText(a.unit));
        if (a.attack != 0)
            s.enter(row, attack, QString::number(a.attack));
        if (a.defend != 0)
            s.enter(row, defend, QString::number(a.defend));
    }
}

bool WindowsTest::filterByKeys() {
    pressKey(Qt::Key_Down, Qt::AltModifier);
    if (!QTest::qWaitFor([] { return qobject_cast<QListWidget*>(QApplication::focusWidget()); }))
        return false;
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Return);
    // The keyboard goes back to the grid once the list is gone.
    return QTest::qWaitFor(
        [] { return qobject_cast<grid::TableView*>(QApplication::focusWidget()); });
}

void WindowsTest::startState() {
    GridDriver s = sheet();
    QCOMPARE(s.rows(), 9);
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Кирасир"));
    QCOMPARE(s.text(8, unitColumn), QStringLiteral("Ополченец"));
    for (int r = 0; r < 9; ++r)
        for (int c = 1; c < 7; ++c)
            QCOMPARE(s.view->proxyModel()->index(r, c).data().toString(), QStringLiteral("0"));
    QCOMPARE(s.currentRow(), 0);
    QCOMPARE(sheetTable().currentRow(), 0);

    GridDriver u = units();
    QCOMPARE(u.rows(), 9);
    QCOMPARE(u.text(0, QStringLiteral("Название")), QStringLiteral("Ополченец"));
    QCOMPARE(u.currentRow(), 8);
    QCOMPARE(u.text(u.currentRow(), QStringLiteral("Название")), QStringLiteral("Кирасир"));
}

void WindowsTest::workedExamples_data() {
    QTest::addColumn<const WorkedBattle*>("battle");
    for (const WorkedBattle& battle : workedBattles)
        QTest::newRow(battle.name) << &battle;
}

void WindowsTest::workedExamples() {
    QFETCH(const WorkedBattle*, battle);
    openBattle();
    enterAmounts(battle->amounts);
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(boxRecorder.texts, QStringList());
    for (int unit = 1; unit <= unitCount; ++unit)
        QCOMPARE(results(unitText(unit)), shown(battle->expectedFor(unit)));
    // The calculation walked the sheet to its end.
    QCOMPARE(sheet().currentRow(), 8);
    QCOMPARE(units().currentRow(), 8);
}

void WindowsTest::pastedBattles_data() {
    workedExamples_data();
}

// The amounts of all nine rows pasted at once, as from a spreadsheet with the sheet's columns:
// the read-only columns between the two amounts are skipped, and "Результат" gives what typing
// them gives.
void WindowsTest::pastedBattles() {
    QFETCH(const WorkedBattle*, battle);
    openBattle();
    GridDriver s = sheet();
    QString block;
    for (int row = 0; row < s.rows(); ++row) {
        std::int64_t attackers = 0;
        std::int64_t defenders = 0;
        for (const Amount& a : battle->amounts)
            if (unitText(a.unit) == s.text(row, unitColumn)) {
                attackers = a.attack;
                defenders = a.defend;
            }
        block += QStringLiteral("%1\t\t\t%2\r\n").arg(attackers).arg(defenders);
    }
    QGuiApplication::clipboard()->setText(block);
    s.click(0, attack);
    pressKey(Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(boxRecorder.texts, QStringList());
    for (int unit = 1; unit <= unitCount; ++unit)
        QCOMPARE(results(unitText(unit)), shown(battle->expectedFor(unit)));
}

// The box gets its full stop after the last letter of the message; nothing is written.
void WindowsTest::tooLargeBattleIsRefused() {
    openBattle();
    enterAmounts(tooLargeBattle);
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(boxes,
             QStringList{QStringLiteral("Brenmo: Слишком большие числа: расчёт невозможен.")});
    for (int unit = 1; unit <= unitCount; ++unit)
        QCOMPARE(results(unitText(unit)), shown(RowResults{}));
}

// A battle of Кирасир attacking 10 against Арбалетчик 10 and Ополченец 20 defending, with edits
// still pending in either window when a button is pressed.
void WindowsTest::pendingEdits_data() {
    QTest::addColumn<QString>("unitAttack"); // typed into Кирасир's "Сила атаки", or nothing
    QTest::addColumn<bool>("unitCellOpen"); // the cell left open, or confirmed with Enter
    QTest::addColumn<QString>("militia");  // typed into Ополченец's "Защищается"
    QTest::addColumn<bool>("militiaOpen"); // the cell left open, or confirmed with Enter
    QTest::addColumn<Button>("pressed");
    QTest::addColumn<Refused>("refused");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected"); // Кирасир LOST_A, REST_A; Арбалетчик and
                                               // Ополченец LOST_D, REST_D; Ополченец's amount

    const QStringList asTyped{"2", "8", "4", "6", "9", "11", "20"};
    const QStringList strongerCuirassier{"1", "9", "10", "0", "20", "0", "20"};
    const QStringList untouched{"0", "0", "0", "0", "0", "0", "20"};
    const QStringList allZero{"0", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("amount open, Результат")
        << "" << false << "20" << true << Button::Calc << Refused::Nothing << "" << asTyped;
    QTest::newRow("amount open, Сброс")
        << "" << false << "20" << true << Button::Reset << Refused::Nothing << "" << allZero;
    QTest::newRow("unit row not posted, Результат")
        << "14" << false << "20" << false << Button::Calc << Refused::Nothing << ""
        << strongerCuirassier;
    QTest::newRow("unit cell open, Результат") << "14" << true << "20" << false << Button::Calc
                                               << Refused::Nothing << "" << strongerCuirassier;
    QTest::newRow("unit cell open and refused")
        << "abc" << true << "20" << false << Button::Calc << Refused::UnitCell
        << "'abc' is not a valid integer value for field 'ATT'" << untouched;
    QTest::newRow("amount open and refused")
        << "" << false << "x" << true << Button::Calc << Refused::AmountCell
        << "'x' is not a valid integer value for field 'AMOUNT_D'" << allZero;
}

void WindowsTest::pendingEdits() {
    QFETCH(QString, unitAttack);
    QFETCH(bool, unitCellOpen);
    QFETCH(QString, militia);
    QFETCH(bool, militiaOpen);
    QFETCH(Button, pressed);
    QFETCH(Refused, refused);
    QFETCH(QString, box);
    QFETCH(QStringList, expected);

    openBattle();
    GridDriver s = sheet();
    s.enter(s.rowOf(unitColumn, "Кирасир"), attack, "10");
    s.enter(s.rowOf(unitColumn, "Арбалетчик"), defend, "10");

    if (!unitAttack.isEmpty()) {
        openUnits();
        GridDriver u = units();
        u.enter(8, QStringLiteral("Сила атаки"), unitAttack,
                unitCellOpen ? Qt::Key_unknown : Qt::Key_Return);
        openBattle();
    }
    const int militiaRow = s.rowOf(unitColumn, "Ополченец");
    s.enter(militiaRow, defend, militia, militiaOpen ? Qt::Key_unknown : Qt::Key_Return);
    const int sheetRowBefore = sheetTable().currentRow();

    QTest::mouseClick(button(pressed), Qt::LeftButton);

    QCOMPARE(boxRecorder.texts, box.isEmpty() ? QStringList() : QStringList{box});
    QStringList shown = results("Кирасир").mid(0, 2) + results("Арбалетчик").mid(2, 2) +
                        results("Ополченец").mid(2, 2);
    shown << s.text(s.rowOf(unitColumn, "Ополченец"), defend);
    QCOMPARE(shown, expected);

    switch (refused) {
    case Refused::Nothing:
        // Either button leaves the catalogue on its last row; "Сброс" the sheet on its first.
        QCOMPARE(unitTable().currentRow(), 8);
        QCOMPARE(sheetTable().currentRow(), pressed == Button::Reset ? 0 : 8);
        QVERIFY(!unitTable().editing());
        break;
    case Refused::UnitCell:
        // Refused before anything was read: nothing moved, the unit cell still holds the text.
        QCOMPARE(sheetTable().currentRow(), sheetRowBefore);
        QVERIFY(unitTable().editing());
        QVERIFY(units().view->openCell().isOpen());
        break;
    case Refused::AmountCell:
        // The catalogue was stored and copied before the sheet's own refusal.
        QCOMPARE(unitTable().currentRow(), 8);
        QCOMPARE(sheetTable().currentRow(), sheetRowBefore);
        QVERIFY(s.view->openCell().isOpen());
        break;
    }
}

void WindowsTest::refusals_data() {
    QTest::addColumn<bool>("inUnits");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("storedAfter"); // shown once the cell is abandoned or left

    QTest::newRow("abc for defenders") << false << "Защищается"
                                       << "abc"
                                       << "'abc' is not a valid integer value for field 'AMOUNT_D'"
                                       << "0";
    QTest::newRow("-5 for defenders") << false << "Защищается"
                                      << "-5"
                                      << ""
                                      << "-5";
    QTest::newRow("70000 for attack strength")
        << true << "Сила атаки"
        << "70000"
        << "70000 is not a valid value for field 'ATT'. The allowed range is 0 to 65535."
        << "7";
    QTest::newRow("empty bonus") << true << "+% vs Оп."
                                 << ""
                                 << ""
                                 << "";
}

void WindowsTest::refusals() {
    QFETCH(bool, inUnits);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, storedAfter);

    inUnits ? openUnits() : openBattle();
    GridDriver g = inUnits ? units() : sheet();
    const int row = 8;
    g.click(row, caption);
    if (text.isEmpty()) {
        pressKey(Qt::Key_F2);
        pressKey(Qt::Key_Backspace);
        pressKey(Qt::Key_Backspace);
        pressKey(Qt::Key_Backspace);
    } else {
        typeText(text);
    }
    pressKey(Qt::Key_Tab);
    QCOMPARE(boxRecorder.texts, box.isEmpty() ? QStringList() : QStringList{box});
    if (!box.isEmpty()) {
        QVERIFY(g.view->openCell().isOpen());
        pressKey(Qt::Key_Escape); // abandon the cell
        pressKey(Qt::Key_Escape); // and the row's edit
    }
    QCOMPARE(g.text(row, caption), storedAfter);
    QCOMPARE(g.rows(), 9);
}

void WindowsTest::renamedUnitShowsAfterReset() {
    openUnits();
    units().enter(8, QStringLiteral("Название"), QStringLiteral("Рейтар"));
    openBattle();
    GridDriver s = sheet();
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Кирасир"));
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Кирасир"));
    QTest::mouseClick(button(Button::Reset), Qt::LeftButton);
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Рейтар"));
    QCOMPARE(units().text(8, QStringLiteral("+% vs Кир.")), QStringLiteral("0"));
    QCOMPARE(units().view->model()->headerData(11, Qt::Horizontal).toString(),
             QStringLiteral("+% vs Кир."));
}

void WindowsTest::resetDropsTheOpenUnitCell_data() {
    QTest::addColumn<QString>("defence"); // confirmed in the same row first, or nothing
    QTest::newRow("only the open cell typed") << QString();
    QTest::newRow("another cell of its row confirmed") << QStringLiteral("9");
}

// "Сброс" reads the unit types without asking their window for its open cell: the text typed
// there and not confirmed is dropped without a word, and the cell closes on the stored value.
// What the row had confirmed is stored.
void WindowsTest::resetDropsTheOpenUnitCell() {
    QFETCH(QString, defence);
    const QString attackStrength = QStringLiteral("Сила атаки");
    const QString defenceStrength = QStringLiteral("Сила защиты");
    openUnits();
    GridDriver u = units();
    const int row = u.rowOf(QStringLiteral("Название"), QStringLiteral("Кирасир"));
    const QString attackBefore = u.text(row, attackStrength);
    const QString defenceAfter = defence.isEmpty() ? u.text(row, defenceStrength) : defence;
    if (!defence.isEmpty())
        u.enter(row, defenceStrength, defence);
    u.enter(row, attackStrength, QStringLiteral("12"), Qt::Key_unknown);
    QCOMPARE(u.editorText(), QStringLiteral("12"));

    openBattle();
    QTest::mouseClick(button(Button::Reset), Qt::LeftButton);

    QVERIFY(boxRecorder.texts.isEmpty());
    QVERIFY(!u.view->openCell().isOpen());
    QVERIFY(!unitTable().editing());
    QCOMPARE(u.text(row, attackStrength), attackBefore);
    QCOMPARE(u.text(row, defenceStrength), defenceAfter);
}

void WindowsTest::resetRestoresStartState() {
    openBattle();
    GridDriver s = sheet();
    s.enter(0, attack, "10");
    s.enter(8, defend, "5");
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(results("Кирасир"), (QStringList{"0", "10", "0", "0"}));
    QTest::mouseClick(button(Button::Reset), Qt::LeftButton);
    for (int r = 0; r < 9; ++r) {
        QCOMPARE(sheetTable().recIdAt(r), 9 - r);
        for (int c = 1; c < 7; ++c)
            QCOMPARE(s.view->proxyModel()->index(r, c).data().toString(), QStringLiteral("0"));
    }
    QCOMPARE(s.currentRow(), 0);
    QCOMPARE(units().currentRow(), 8);
}

void WindowsTest::sortingChangesNoResult() {
    openBattle();
    GridDriver s = sheet();
    s.clickHeader(s.column(unitColumn));
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Алебардиец"));
    s.enter(s.rowOf(unitColumn, "Кирасир"), attack, "10");
    s.enter(s.rowOf(unitColumn, "Арбалетчик"), defend, "10");
    s.enter(s.rowOf(unitColumn, "Ополченец"), defend, "20");
    s.clickHeader(s.column(QStringLiteral("Потери ат.")));
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    QCOMPARE(results("Кирасир"), (QStringList{"2", "8", "0", "0"}));
    QCOMPARE(results("Ополченец"), (QStringList{"0", "0", "9", "11"}));
    // The last stored row is current, wherever the sort shows it; the stored order is untouched.
    QCOMPARE(sheetTable().currentRow(), 8);
    QCOMPARE(s.text(s.currentRow(), unitColumn), QStringLiteral("Ополченец"));
    for (int r = 0; r < 9; ++r)
        QCOMPARE(sheetTable().recIdAt(r), 9 - r);
}

void WindowsTest::readOnlyColumns() {
    openBattle();
    GridDriver s = sheet();
    for (const char* caption :
         {"Тип юнита", "Потери ат.", "Остаток ат.", "Потери защ.", "Остаток защ."}) {
        s.click(3, QString::fromUtf8(caption));
        typeText("7");
        pressKey(Qt::Key_F2);
        QVERIFY2(!s.view->openCell().isOpen(), caption);
        QVERIFY(!sheetTable().editing());
    }
    QCOMPARE(s.text(3, unitColumn), QStringLiteral("Мечник"));
}

void WindowsTest::tabOrderAndButtonKeys() {
    openBattle();
    GridDriver s = sheet();
    s.click(0, unitColumn);
    QCOMPARE(QApplication::focusWidget(), s.view);
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button(Button::Reset));
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button(Button::Calc));

    // Enter and Escape press neither button, wherever the focus is.
    s.enter(0, attack, "10");
    s.enter(8, defend, "5");
    for (QWidget* target :
         {static_cast<QWidget*>(s.view), static_cast<QWidget*>(button(Button::Calc)),
          static_cast<QWidget*>(button(Button::Reset))}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QCOMPARE(results("Кирасир"), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(s.text(0, attack), QStringLiteral("10"));
}

// The keys the README gives for a filter, in the battle calculator with amounts and results on
// the sheet: Alt+Down and a value filter the rows, Tab goes to "Clear filter" and Space clears
// it. Nothing else happens: the sheet keeps every amount and result, and the keyboard is back in
// the grid.
void WindowsTest::filterBarKeysKeepTheSheet() {
    openBattle();
    const WorkedBattle& battle = workedBattles.front();
    enterAmounts(battle.amounts);
    QTest::mouseClick(button(Button::Calc), Qt::LeftButton);
    GridDriver s = sheet();
    const QStringList attackers = s.columnTexts(s.column(attack));
    QStringList before;
    for (int unit = 1; unit <= unitCount; ++unit)
        before << results(unitText(unit));
    QVERIFY(before != QStringList(before.size(), QStringLiteral("0")));

    s.click(0, unitColumn);
    QVERIFY(filterByKeys());
    QCOMPARE(s.rows(), 1);
    QCOMPARE(QApplication::focusWidget(), s.view);
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("GridFilterClear"));
    pressKey(Qt::Key_Space);

    QCOMPARE(s.rows(), 9);
    QCOMPARE(QApplication::focusWidget(), s.view);
    QCOMPARE(boxRecorder.texts, QStringList());
    QCOMPARE(s.columnTexts(s.column(attack)), attackers);
    QStringList after;
    for (int unit = 1; unit <= unitCount; ++unit)
        after << results(unitText(unit));
    QCOMPARE(after, before);
}

// The filter bar belongs to the grid: its "Clear filter" follows the rows in the tab chain while
// a filter is set, before the window's own controls.
void WindowsTest::filterBarInTheTabChain() {
    const auto chain = [](QWidget* from, int stops) {
        from->setFocus(Qt::TabFocusReason);
        QStringList names;
        for (int i = 0; i < stops; ++i) {
            pressKey(Qt::Key_Tab);
            const QWidget* focus = QApplication::focusWidget();
            names << (focus ? focus->objectName() : QStringLiteral("nobody"));
        }
        return names;
    };
    for (const char* window : {"fBattle", "fUnit"}) {
        const bool battle = QByteArray(window) == "fBattle";
        battle ? openBattle() : openUnits();
        GridDriver g = battle ? sheet() : units();
        auto* grid =
            part<grid::Grid>(childWindow(QString::fromLatin1(window)), QStringLiteral("Grid"));
        g.click(0, 0);
        QVERIFY(filterByKeys());
        QVERIFY(grid->filterBar()->isVisible());
        if (battle)
            QCOMPARE(chain(g.view, 3), (QStringList{"GridFilterClear", "btReset", "btCalc"}));
        else
            QCOMPARE(chain(g.view, 1), QStringList{"GridFilterClear"});
        grid->filterBar()->clearButton()->click();
        if (battle)
            QCOMPARE(chain(g.view, 2), (QStringList{"btReset", "btCalc"}));
    }
}

int main(int argc, char** argv) {
    WindowsTest test;
    return runGuiTest(test, argc, argv, ApplicationObject::MadeByTheSuite);
}

#include "WindowsTest.moc"
