// The program's main use, through the real windows: amounts typed into the battle calculator's
// grid, unit types changed in the catalogue's grid, and the two buttons.

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "grid/Column.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include "support/PrivateHome.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using application::Application;

namespace {

int appArgc = 0;
char** appArgv = nullptr;

// Drives one grid as a person would: clicks on cells, keys to whatever has the focus.
struct GridDriver {
    grid::TableView* view;

    int column(const QString& caption) const {
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->column(c)->caption() == caption)
                return c;
        qFatal("no column %s", qPrintable(caption));
    }
    QModelIndex index(int shownRow, const QString& caption) const {
        return view->proxyModel()->index(shownRow, column(caption));
    }
    int rows() const { return view->proxyModel()->rowCount(); }
    QString text(int shownRow, const QString& caption) const {
        return index(shownRow, caption).data().toString();
    }
    int rowOf(const QString& caption, const QString& text) const {
        for (int r = 0; r < rows(); ++r)
            if (this->text(r, caption) == text)
                return r;
        return -1;
    }
    void click(int shownRow, const QString& caption) const {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(index(shownRow, caption)).center());
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void type(const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focus(), static_cast<Qt::Key>(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
    }
    static void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Types into a cell; `confirm` is the key that ends the cell, or none to leave it open.
    void enter(int shownRow, const QString& caption, const QString& text,
               Qt::Key confirm = Qt::Key_Return) const {
        click(shownRow, caption);
        type(text);
        if (confirm != Qt::Key_unknown)
            key(confirm);
    }
    int currentRow() const { return view->currentIndex().row(); }
};

const QString unitColumn = QStringLiteral("Тип юнита");
const QString attack = QStringLiteral("Атакует");
const QString defend = QStringLiteral("Защищается");

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void workedExamples_data();
    void workedExamples();
    void pendingEdits_data();
    void pendingEdits();
    void refusals_data();
    void refusals();
    void renamedUnitShowsAfterReset();
    void resetRestoresStartState();
    void sortingChangesNoResult();
    void readOnlyColumns();
    void tabOrderAndButtonKeys();

private:
    void openBattle();
    void openUnits();
    GridDriver sheet() const { return {fBattle->GridTV}; }
    GridDriver units() const { return {fUnit->GridTV}; }
    // LOST and REST of both sides as shown for one unit type.
    QStringList results(const QString& unit) const;

    std::unique_ptr<Application> app;
    QStringList boxes;
};

void WindowsTest::init() {
    boxes.clear();
    app = std::make_unique<Application>(appArgc, appArgv);
    application::ErrorBox::setPresenter(
        [this](const QString&, const QString& text) { boxes << text; });
    shell::createForms(*app);
    fMain->show();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
}

void WindowsTest::cleanup() {
    application::ErrorBox::setPresenter({});
    app.reset();
}

void WindowsTest::openBattle() {
    fMain->miBattle->trigger();
    QTest::qWait(0);
}

void WindowsTest::openUnits() {
    fMain->miUnit->trigger();
    QTest::qWait(0);
}

QStringList WindowsTest::results(const QString& unit) const {
    GridDriver s = sheet();
    int row = s.rowOf(unitColumn, unit);
    QStringList shown;
    for (const char* caption : {"Потери ат.", "Остаток ат.", "Потери защ.", "Остаток защ."})
        shown << s.text(row, QString::fromUtf8(caption));
    return shown;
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
    QCOMPARE(fBattle->mdMain.currentRow(), 0);

    GridDriver u = units();
    QCOMPARE(u.rows(), 9);
    QCOMPARE(u.text(0, QStringLiteral("Название")), QStringLiteral("Ополченец"));
    QCOMPARE(u.currentRow(), 8);
    QCOMPARE(u.text(u.currentRow(), QStringLiteral("Название")), QStringLiteral("Кирасир"));
}

void WindowsTest::workedExamples_data() {
    QTest::addColumn<QStringList>("amounts");  // unit, attackers, defenders, …
    QTest::addColumn<QStringList>("expected"); // unit, LOST_A, REST_A, LOST_D, REST_D, …
    QTest::newRow("defender stronger")
        << QStringList{"Гусар", "20", "", "Копейщик", "", "30"}
        << QStringList{"Гусар", "12", "8", "0", "0", "Копейщик", "0", "0", "6", "24"};
    QTest::newRow("attacker stronger")
        << QStringList{"Кирасир", "10", "", "Арбалетчик", "", "10", "Ополченец", "", "20"}
        << QStringList{"Кирасир", "2", "8",         "0", "0", "Арбалетчик", "0", "0",
                       "4",       "6", "Ополченец", "0", "0", "9",          "11"};
    QTest::newRow("defender overwhelming")
        << QStringList{"Лучник", "3", "", "Копейщик", "", "7", "Мечник", "", "5"}
        << QStringList{"Лучник", "3", "0",      "0", "0", "Копейщик", "0", "0",
                       "0",      "7", "Мечник", "0", "0", "0",        "5"};
    QTest::newRow("one ninth") << QStringList{"Ополченец", "24", "36"}
                               << QStringList{"Ополченец", "24", "0", "3", "33"};
}

void WindowsTest::workedExamples() {
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, expected);
    openBattle();
    GridDriver s = sheet();
    for (qsizetype i = 0; i < amounts.size(); i += 3) {
        int row = s.rowOf(unitColumn, amounts[i]);
        if (!amounts[i + 1].isEmpty())
            s.enter(row, attack, amounts[i + 1]);
        if (!amounts[i + 2].isEmpty())
            s.enter(row, defend, amounts[i + 2]);
    }
    QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
    QCOMPARE(boxes, QStringList());
    for (qsizetype i = 0; i < expected.size(); i += 5)
        QCOMPARE(results(expected[i]), expected.mid(i + 1, 4));
    // The calculation walked the sheet to its end.
    QCOMPARE(s.currentRow(), 8);
    QCOMPARE(units().currentRow(), 8);
}

// A battle of Кирасир attacking 10 against Арбалетчик 10 and Ополченец 20 defending, with edits
// still pending in either window when a button is pressed.
void WindowsTest::pendingEdits_data() {
    QTest::addColumn<QString>("unitAttack"); // typed into Кирасир's "Сила атаки", or nothing
    QTest::addColumn<bool>("unitCellOpen"); // the cell left open, or confirmed with Enter
    QTest::addColumn<QString>("militia");  // typed into Ополченец's "Защищается"
    QTest::addColumn<bool>("militiaOpen"); // the cell left open, or confirmed with Enter
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected"); // Кирасир LOST_A, REST_A; Арбалетчик and
                                               // Ополченец LOST_D, REST_D; Ополченец's amount

    const QStringList asTyped{"2", "8", "4", "6", "9", "11", "20"};
    const QStringList strongerCuirassier{"1", "9", "10", "0", "20", "0", "20"};
    const QStringList untouched{"0", "0", "0", "0", "0", "0", "20"};
    QTest::newRow("amount open, Результат") << "" << false << "20" << true << "Результат"
                                            << "" << asTyped;
    QTest::newRow("amount open, Сброс") << "" << false << "20" << true << "Сброс"
                                        << "" << QStringList{"0", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("unit row not posted, Результат") << "14" << false << "20" << false << "Результат"
                                                    << "" << strongerCuirassier;
    QTest::newRow("unit cell open, Результат") << "14" << true << "20" << false << "Результат"
                                               << "" << strongerCuirassier;
    QTest::newRow("unit cell open and refused")
        << "abc" << true << "20" << false << "Результат"
        << "'abc' is not a valid integer value for field 'ATT'" << untouched;
    QTest::newRow("amount open and refused")
        << "" << false << "x" << true << "Результат"
        << "'x' is not a valid integer value for field 'AMOUNT_D'"
        << QStringList{"0", "0", "0", "0", "0", "0", "0"};
}

void WindowsTest::pendingEdits() {
    QFETCH(QString, unitAttack);
    QFETCH(bool, unitCellOpen);
    QFETCH(QString, militia);
    QFETCH(bool, militiaOpen);
    QFETCH(QString, button);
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
    const int sheetRowBefore = fBattle->mdMain.currentRow();

    QPushButton* pressed = button == "Сброс" ? fBattle->btReset : fBattle->btCalc;
    QTest::mouseClick(pressed, Qt::LeftButton);

    QCOMPARE(boxes,
             box.isEmpty() ? QStringList() : QStringList{box + (box.back() > '.' ? "." : "")});
    QStringList shown = results("Кирасир").mid(0, 2) + results("Арбалетчик").mid(2, 2) +
                        results("Ополченец").mid(2, 2);
    shown << s.text(s.rowOf(unitColumn, "Ополченец"), defend);
    QCOMPARE(shown, expected);

    if (box.isEmpty()) {
        // Either button leaves the catalogue on its last row; "Сброс" the sheet on its first.
        QCOMPARE(fUnit->mdMain.currentRow(), 8);
        QCOMPARE(fBattle->mdMain.currentRow(), button == "Сброс" ? 0 : 8);
        QVERIFY(!fUnit->mdMain.editing());
    } else if (box.contains("'ATT'")) {
        // Refused before anything was read: nothing moved, the unit cell still holds the text.
        QCOMPARE(fBattle->mdMain.currentRow(), sheetRowBefore);
        QVERIFY(fUnit->mdMain.editing());
        QVERIFY(fUnit->GridTV->editorOpen());
    } else {
        // The catalogue was stored and copied before the sheet's own refusal.
        QCOMPARE(fUnit->mdMain.currentRow(), 8);
        QCOMPARE(fBattle->mdMain.currentRow(), sheetRowBefore);
        QVERIFY(fBattle->GridTV->editorOpen());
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
        GridDriver::key(Qt::Key_F2);
        GridDriver::key(Qt::Key_Backspace);
        GridDriver::key(Qt::Key_Backspace);
        GridDriver::key(Qt::Key_Backspace);
    } else {
        GridDriver::type(text);
    }
    GridDriver::key(Qt::Key_Tab);
    QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
    if (!box.isEmpty()) {
        QVERIFY(g.view->editorOpen());
        GridDriver::key(Qt::Key_Escape); // abandon the cell
        GridDriver::key(Qt::Key_Escape); // and the row's edit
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
    QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Кирасир"));
    QTest::mouseClick(fBattle->btReset, Qt::LeftButton);
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Рейтар"));
    QCOMPARE(units().text(8, QStringLiteral("+% vs Кир.")), QStringLiteral("0"));
    QCOMPARE(fUnit->GridTV->model()->headerData(11, Qt::Horizontal).toString(),
             QStringLiteral("+% vs Кир."));
}

void WindowsTest::resetRestoresStartState() {
    openBattle();
    GridDriver s = sheet();
    s.enter(0, attack, "10");
    s.enter(8, defend, "5");
    QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
    QCOMPARE(results("Кирасир"), (QStringList{"0", "10", "0", "0"}));
    QTest::mouseClick(fBattle->btReset, Qt::LeftButton);
    for (int r = 0; r < 9; ++r) {
        QCOMPARE(fBattle->mdMain.recIdAt(r), 9 - r);
        for (int c = 1; c < 7; ++c)
            QCOMPARE(s.view->proxyModel()->index(r, c).data().toString(), QStringLiteral("0"));
    }
    QCOMPARE(s.currentRow(), 0);
    QCOMPARE(units().currentRow(), 8);
}

void WindowsTest::sortingChangesNoResult() {
    openBattle();
    GridDriver s = sheet();
    QHeaderView* header = s.view->horizontalHeader();
    const int lostA = s.column(QStringLiteral("Потери ат."));
    const int nameColumn = s.column(unitColumn);
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(nameColumn) + 20, header->height() / 2));
    QCOMPARE(s.text(0, unitColumn), QStringLiteral("Алебардиец"));
    s.enter(s.rowOf(unitColumn, "Кирасир"), attack, "10");
    s.enter(s.rowOf(unitColumn, "Арбалетчик"), defend, "10");
    s.enter(s.rowOf(unitColumn, "Ополченец"), defend, "20");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(lostA) + 20, header->height() / 2));
    QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
    QCOMPARE(results("Кирасир"), (QStringList{"2", "8", "0", "0"}));
    QCOMPARE(results("Ополченец"), (QStringList{"0", "0", "9", "11"}));
    // The last stored row is current, wherever the sort shows it; the stored order is untouched.
    QCOMPARE(fBattle->mdMain.currentRow(), 8);
    QCOMPARE(s.text(s.currentRow(), unitColumn), QStringLiteral("Ополченец"));
    for (int r = 0; r < 9; ++r)
        QCOMPARE(fBattle->mdMain.recIdAt(r), 9 - r);
}

void WindowsTest::readOnlyColumns() {
    openBattle();
    GridDriver s = sheet();
    for (const char* caption :
         {"Тип юнита", "Потери ат.", "Остаток ат.", "Потери защ.", "Остаток защ."}) {
        s.click(3, QString::fromUtf8(caption));
        GridDriver::type("7");
        GridDriver::key(Qt::Key_F2);
        QVERIFY2(!s.view->editorOpen(), caption);
        QVERIFY(!fBattle->mdMain.editing());
    }
    QCOMPARE(s.text(3, unitColumn), QStringLiteral("Мечник"));
}

void WindowsTest::tabOrderAndButtonKeys() {
    openBattle();
    GridDriver s = sheet();
    s.click(0, unitColumn);
    QCOMPARE(GridDriver::focus(), s.view);
    GridDriver::key(Qt::Key_Tab);
    QCOMPARE(GridDriver::focus(), fBattle->btReset);
    GridDriver::key(Qt::Key_Tab);
    QCOMPARE(GridDriver::focus(), fBattle->btCalc);

    // Enter and Escape press neither button, wherever the focus is.
    s.enter(0, attack, "10");
    s.enter(8, defend, "5");
    for (QWidget* target : {static_cast<QWidget*>(s.view), static_cast<QWidget*>(fBattle->btCalc),
                            static_cast<QWidget*>(fBattle->btReset)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QCOMPARE(results("Кирасир"), (QStringList{"0", "0", "0", "0"}));
    QCOMPARE(s.text(0, attack), QStringLiteral("10"));
}

int main(int argc, char** argv) {
    appArgc = argc;
    appArgv = argv;
    WindowsTest test;
    return runWithPrivateHome(test, argc, argv);
}

#include "WindowsTest.moc"
