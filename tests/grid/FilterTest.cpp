// The grid's filter: the drop-down buttons in the column headers, their lists, the custom
// dialog and the filter bar, driven with mouse clicks and keys on the offscreen platform. The
// table is watched throughout: filtering only changes what the grid shows.

#include "GridFixture.h"

#include "battle/BattleColumns.h"

#include "support/BattleFixture.h"
#include "support/GuiTest.h"
#include "support/WorkedBattles.h"

#include "grid/ColumnHeader.h"
#include "grid/filter/ColumnFilter.h"
#include "grid/filter/CustomFilterDialog.h"
#include "grid/filter/FilterBar.h"
#include "grid/filter/FilterButton.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <vector>

using namespace gridtest;
using namespace testsupport;
using grid::FilterOperator;

namespace {

// Stands for "no condition here". fillCondition turns it into index 0 of the operator box, which
// is "(none)", instead of looking up an operator, and customConditions then expects an invalid
// QVariant as the second operator box's data when the dialog is reopened.
constexpr int leftOut = -1;

// Finds the label by object name anywhere under the grid control. A caller that dereferences the
// result relies on the grid having created that label.
QLabel* emptyText(const Fixture& f) {
    return f.gridControl->findChild<QLabel*>(QStringLiteral("GridEmptyText"));
}

// Collects every entry's text in list order, the fixed entries at the top included, so a
// comparison checks the order as well as the contents.
QStringList entries(const grid::FilterList* list) {
    QStringList texts;
    for (int i = 0; i < list->entries()->count(); ++i)
        texts << list->entries()->item(i)->text();
    return texts;
}

// Clicks only when exactly one entry has this exact text. With none, or with a duplicate, it
// returns false, so a caller's QVERIFY fails instead of clicking some other entry.
[[nodiscard]] bool clickEntry(grid::FilterList* list, const QString& text) {
    QListWidget* l = list->entries();
    const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    // A real mouse click on the viewport at the centre of the item's visual rect, so the entry
    // must be laid out where a user could see it.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    return true;
}

// f.dropDown can return null when no list came up. The && keeps clickEntry from being called on
// null.
[[nodiscard]] bool choose(const Fixture& f, int column, const QString& entry) {
    grid::FilterList* list = f.dropDown(column);
    return list && clickEntry(list, entry);
}

// Reaches the dialog as a user does, through the list's "(Custom...)" entry. A null result covers
// both a list that would not open and a dialog that did not show, so one QVERIFY catches either.
grid::CustomFilterDialog* openCustom(const Fixture& f, int column) {
    if (!choose(f, column, QStringLiteral("(Custom...)")))
        return nullptr;
    grid::CustomFilterDialog* dialog = f.filter()->dialog();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Picks an operator and types a value, as a person does in the dialog.
void fillCondition(grid::CustomFilterDialog* dialog, int condition, int op, const QString& value) {
    // Operators are found by their int value, stored as item data, not by their caption. leftOut
    // picks index 0 instead.
    QComboBox* ops = dialog->operatorBox(condition);
    ops->setCurrentIndex(op == leftOut ? 0 : ops->findData(op));
    QComboBox* values = dialog->valueBox(condition);
    // The dialog may show the column's current condition. Clearing first keeps the typed text from
    // being appended to it. An empty value types nothing and leaves the box empty, which is how
    // the tests reach "Needs a value".
    values->clearEditText();
    if (!value.isEmpty())
        QTest::keyClicks(values->lineEdit(), value);
}

// Clicks OK with the mouse. A click on a disabled OK does nothing, and
// customDialogRefusesWhatItCannotCompare relies on that to show that the dialog stays open.
void clickOk(grid::CustomFilterDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The accessible child of `parent` with this name, or null.
QAccessibleInterface* accessibleChild(QObject* parent, const QString& name) {
    // Searches only the direct children of parent's accessible and returns the first whose name
    // matches. If parent has no accessible interface, the loop does not run and the result is
    // null.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(parent);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i);
            child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// A grid over the battle sheet as the calculator window shows it.
struct BattleGrid {
    // The grid's accessibles are installed before any grid widget is made. The model tester
    // watches every signal of the proxy in QtTest mode, so a proxy that reports rows
    // inconsistently while filtering fails the test that caused it.
    BattleGrid() {
        grid::installGridAccessibles();
        auto* layout = new QVBoxLayout(&window);
        source = new grid::DataSource(battle.sheet, &window);
        gridControl = new grid::Grid(&window);
        view = gridControl->view();
        view->setDataSource(source);
        battle::addBattleColumns(*view);
        layout->addWidget(gridControl);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            view->proxyModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A shown window with a fixed size, so header sections, buttons and the viewport get real
        // geometry.
        window.resize(584, 262);
        window.show();
    }

    // Members are destroyed in reverse order. The model tester goes first, then the window, taking
    // with it the data source and the grid it parents. The battle fixture goes last, so its sheet
    // outlives everything that reads it.
    BattleFixture battle;
    QWidget window;
    // Non-owning pointers; the window owns these widgets through their parents.
    grid::DataSource* source = nullptr;
    grid::Grid* gridControl = nullptr;
    grid::TableView* view = nullptr;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

// The view column of the battle grid that the calculation tests filter on.
// filterSurvivesRefillAndHiding checks its caption as the filter bar spells it.
constexpr int lostAColumn = 2;

// Maps each proxy row to its source row and asks the sheet for that row's record id. The list is
// in view order and names records whatever position they hold, so two calls compare which records
// are shown.
QList<int> shownRecIds(const BattleGrid& g) {
    QList<int> ids;
    const grid::ProxyModel* proxy = g.view->proxyModel();
    for (int r = 0; r < proxy->rowCount(); ++r)
        ids << g.battle.sheet.recIdAt(proxy->mapToSource(proxy->index(r, 0)).row());
    return ids;
}

// Two battles in a row: in each, some attackers lose men and others none.
const std::vector<Amount> battles[] = {
    {{Gusar, 20, 0}, {Kirasir, 10, 0}, {Luchnik, 5, 0}, {Kopeysh, 0, 30}, {Opolch, 0, 20}},
    {{Gusar, 0, 0}, {Kirasir, 0, 0}, {Luchnik, 40, 0}, {Latnik, 25, 0}, {Alebard, 0, 25}},
};

} // namespace

// Lets grid::ColumnFilter travel in a QTest data column and through QFETCH.
Q_DECLARE_METATYPE(grid::ColumnFilter)

Q_DECLARE_METATYPE(Navigator::Button)

class FilterTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with no recorded boxes.
    void init();

    // Each _data slot fills the rows that the slot of the same name runs once each.
    void conditions_data();
    void conditions();
    void listOffersTheColumnsValues_data();
    void listOffersTheColumnsValues();
    void choosingFromTheList_data();
    void choosingFromTheList();
    void customConditions_data();
    void customConditions();
    void customDialogRefusesWhatItCannotCompare();
    void columnsCombineAndTheBarClearsThem();
    void nothingPassesShowsNoData();
    void hiddenCurrentRowStaysCurrentInTheTable();
    void openCellUnderANewFilter_data();
    void openCellUnderANewFilter();
    void editedRowStaysShownUntilItsEditEnds_data();
    void editedRowStaysShownUntilItsEditEnds();
    void editedRowLeavesOnceTheMoveIsDone_data();
    void editedRowLeavesOnceTheMoveIsDone();
    void buttonsSitOnTheHeadersRightEdge();
    void buttonsAreDrawnOnHoverAndWhileFiltered();
    void keyboardOpensAndClosesTheList();
    void accessibleNames();
    void rowsAddedUnderAFilter();
    void calculationUnderAFilterOnAResultColumn_data();
    void calculationUnderAFilterOnAResultColumn();
    void filterSurvivesRefillAndHiding();
    void hiddenGridCatchesUpWhenShown();

private:
    // Records the texts of message boxes raised by the code under test. Most tests expect it to
    // stay empty, and openCellUnderANewFilter checks the one text it expects.
    testsupport::BoxRecorder boxes_;
};

void FilterTest::init() {
    boxes_.clear();
}

void FilterTest::conditions_data() {
    QTest::addColumn<grid::ColumnFilter>("filter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("passes");

    using grid::ColumnFilter;
    using grid::FilterCondition;
    // Builds a one-condition custom filter. The operand is moved into the condition.
    const auto one = [](FilterOperator op, QVariant operand) {
        return ColumnFilter::custom(FilterCondition{op, std::move(operand)});
    };
    // A null QVariant stands for an empty cell in these rows.
    const QVariant blank;
    const QVariant n7(7);
    const QVariant n100000(100000);
    // Operands are held as qlonglong while the values tested are int, so these rows also check
    // that the two compare by value. 100000 > 99 passes here, although as texts "100000" sorts
    // before "99". Likewise 7 > 99 fails, although "7" sorts after "99" as text.
    const QVariant n(qlonglong(99));

    QTest::newRow("numbers compare as numbers")
        << one(FilterOperator::Greater, n) << n100000 << true;
    QTest::newRow("and not as texts") << one(FilterOperator::Greater, n) << n7 << false;
    QTest::newRow("equal number") << one(FilterOperator::Equal, QVariant(qlonglong(7))) << n7
                                  << true;
    // A blank is neither less than a number nor equal to it: Less gives false, and NotEqual
    // therefore gives true.
    QTest::newRow("blank is not less") << one(FilterOperator::Less, n) << blank << false;
    QTest::newRow("blank is not equal") << one(FilterOperator::NotEqual, n) << blank << true;
    // An empty string counts as blank, while a zero is a value.
    QTest::newRow("empty text is blank")
        << ColumnFilter::blanks() << QVariant(QStringLiteral("")) << true;
    QTest::newRow("zero is no blank") << ColumnFilter::blanks() << QVariant(0) << false;
    // Ordering ignores case, so "Delta" >= "c" holds, since d comes after c. Equal does not ignore
    // case: "Beta" is not "beta".
    QTest::newRow("texts sort without regard to case")
        << one(FilterOperator::GreaterOrEqual, QStringLiteral("c")) << QVariant("Delta") << true;
    QTest::newRow("equal texts match in case")
        << one(FilterOperator::Equal, QStringLiteral("beta")) << QVariant("Beta") << false;
    // % takes any run of characters. The pattern must cover the whole text, so "к%й" fails on a
    // text that ends in "к". The first letter also matches here across upper and lower case.
    QTest::newRow("like, any run")
        << one(FilterOperator::Like, QStringLiteral("к%к")) << QVariant("Копейщик") << true;
    QTest::newRow("like needs the whole text")
        << one(FilterOperator::Like, QStringLiteral("к%й")) << QVariant("Копейщик") << false;
    // Taking the first "ab" and then the first "abc" after it is not enough. The match that
    // succeeds is "x" for the first %, "ab", then "yab" for the second %, and "abc".
    QTest::newRow("like backtracks")
        << one(FilterOperator::Like, QStringLiteral("%ab%abc")) << QVariant("xabyababc") << true;
    // The middle character lies outside the BMP and takes two UTF-16 units, yet _ must take it
    // whole for "a_b" to cover the three characters.
    QTest::newRow("_ is one character, also outside the BMP")
        << one(FilterOperator::Like, QStringLiteral("a_b"))
        << QVariant(QString::fromUcs4(U"a\U0001D538b")) << true;
    // Like compares against a number's text: "100000" begins with "1".
    QTest::newRow("like on a number's text")
        << one(FilterOperator::Like, QStringLiteral("1%")) << n100000 << true;
    // "%" matches every text, yet a blank still passes NotLike.
    QTest::newRow("not like lets blanks through")
        << one(FilterOperator::NotLike, QStringLiteral("%")) << blank << true;
    // A blank fails "< 0", but the second condition, Blank, accepts it, and Or lets it through.
    QTest::newRow("or") << ColumnFilter::custom({FilterOperator::Less, QVariant(qlonglong(0))},
                                                FilterCondition{FilterOperator::Blank, {}},
                                                grid::FilterJoin::Or)
                        << blank << true;
    // 100000 passes "> 0" but fails "< 99", and And needs both.
    QTest::newRow("and") << ColumnFilter::custom({FilterOperator::Greater, QVariant(qlonglong(0))},
                                                 FilterCondition{FilterOperator::Less, n},
                                                 grid::FilterJoin::And)
                         << n100000 << false;
}

void FilterTest::conditions() {
    QFETCH(grid::ColumnFilter, filter);
    QFETCH(QVariant, value);
    QFETCH(bool, passes);
    // accepts is called directly; no grid or widget takes part.
    QCOMPARE(filter.accepts(value), passes);
}

void FilterTest::listOffersTheColumnsValues_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values");
    // In the order the grid sorts them, without the empty ones.
    QTest::newRow("texts") << nameColumn << QStringList{"Alpha", "beta", "delta", "Gamma"};
    QTest::newRow("numbers") << amountColumn << QStringList{"-5", "7", "100000"};
}

void FilterTest::listOffersTheColumnsValues() {
    QFETCH(int, column);
    QFETCH(QStringList, values);
    Fixture f;
    // Row 2 is Gamma, whose amount is blank. The pending 7 repeats the 7 that delta holds, and the
    // list shows it once.
    f.table.moveTo(2);
    f.table.edit();
    f.name->setAsText("Gamma");
    f.amount->setAsInteger(7); // a pending value is a value shown, and listed once
    grid::FilterList* list = f.dropDown(column);
    QVERIFY(list);
    QCOMPARE(entries(list),
             QStringList({"(All)", "(Custom...)", "(Blanks)", "(Non blanks)"}) + values);
    // With no filter on the column, the list opens on "(All)".
    QCOMPARE(list->entries()->currentRow(), 0);
    // A tool window: a popup would be invisible to a screen reader.
    QCOMPARE(list->windowType(), Qt::Tool);
    // The title, like the accessible name that the access tests check, is "Filter: " plus the
    // column's caption.
    QCOMPARE(list->windowTitle(), QStringLiteral("Filter: ") + f.view->column(column)->caption());
    // Focus reaches the entries only once the tool window is activated, so this waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), list->entries());
}

void FilterTest::choosingFromTheList_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("words");

    // The words are the filter bar's text: numbers appear bare, texts in single quotes, and the
    // blank entries as "is blank" or "is not blank".
    QTest::newRow("a number") << countColumn << "2" << QStringList{"Gamma"}
                              << QStringLiteral("(Число = 2)");
    QTest::newRow("a text") << nameColumn << "beta" << QStringList{"beta"}
                            << QStringLiteral("(Название = 'beta')");
    QTest::newRow("(Blanks)") << countColumn << "(Blanks)" << QStringList{"delta"}
                              << QStringLiteral("(Число is blank)");
    QTest::newRow("(Non blanks)") << amountColumn << "(Non blanks)"
                                  << QStringList{"Alpha", "beta", "delta"}
                                  << QStringLiteral("(Сумма is not blank)");
}

void FilterTest::choosingFromTheList() {
    QFETCH(int, column);
    QFETCH(QString, entry);
    QFETCH(QStringList, shown);
    QFETCH(QString, words);

    Fixture f;
    f.view->setFocus();
    // The snapshot taken before filtering is compared afterwards: choosing from the list must not
    // change the table.
    const TableSnapshot before(f.table);
    QVERIFY(choose(f, column, entry));

    QCOMPARE(f.shownNames(), shown);
    QCOMPARE(f.gridControl->filterBar()->text(), words);
    QVERIFY(f.gridControl->filterBar()->isVisible());
    QVERIFY(!f.filter()->list()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.view); // back where the user was
    QVERIFY(f.filter()->button(column)->filtered());
    // -1 means no sort indicator is set, so the click on the filter button did not reach the
    // header's sorting.
    QCOMPARE(f.view->horizontalHeader()->sortIndicatorSection(), -1); // the click did not sort
    QVERIFY(TableSnapshot(f.table) == before);
    QVERIFY(f.view->currentIndex().isValid());

    // The list opens on what is chosen; "(All)" shows every row again.
    grid::FilterList* list = f.dropDown(column);
    QVERIFY(list);
    // Reopened, the list's current entry is the one chosen before, not "(All)".
    QCOMPARE(list->entries()->currentItem()->text(), entry);
    QVERIFY(clickEntry(list, QStringLiteral("(All)")));
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta", "Gamma", "delta"}));
    QVERIFY(!f.gridControl->filterBar()->isVisible());
    QVERIFY(!f.filter()->active());
    QVERIFY(TableSnapshot(f.table) == before);
    // Once every row shows again, the grid's current row is the table's.
    QCOMPARE(f.currentTableRow(), f.table.currentRow());
}

void FilterTest::customConditions_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("op1");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<bool>("orJoin");
    QTest::addColumn<int>("op2");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("words");

    const int gt = int(FilterOperator::Greater);
    // Only beta's 100000 is above 99. Texts compared would let -5 and 7 through too.
    QTest::newRow("numbers compare as numbers")
        << amountColumn << gt << "99" << false << leftOut << QString() << QStringList{"beta"}
        << "(Сумма > 99)";
    // Counts are Alpha 3, beta 1, Gamma 2 and delta blank. ">= 2 AND <= 2" keeps Gamma alone.
    QTest::newRow("and") << countColumn << int(FilterOperator::GreaterOrEqual) << "2" << false
                         << int(FilterOperator::LessOrEqual) << "2" << QStringList{"Gamma"}
                         << "((Число >= 2) AND (Число <= 2))";
    // delta's blank count is neither less than 2 nor greater than 2, and Gamma's 2 fails both
    // conditions as well.
    QTest::newRow("or, blanks neither less nor greater")
        << countColumn << int(FilterOperator::Less) << "2" << true << gt << "2"
        << QStringList{"Alpha", "beta"} << "((Число < 2) OR (Число > 2))";
    // delta's 7 is the only amount left out; Gamma's blank amount passes.
    QTest::newRow("does not equal lets blanks through")
        << amountColumn << int(FilterOperator::NotEqual) << "7" << false << leftOut << QString()
        << QStringList{"Alpha", "beta", "Gamma"} << "(Сумма <> 7)";
    QTest::newRow("blank tests") << countColumn << int(FilterOperator::NotBlank) << QString()
                                 << false << int(FilterOperator::Less) << "3"
                                 << QStringList{"beta", "Gamma"}
                                 << "((Число is not blank) AND (Число < 3))";
    QTest::newRow("texts without regard to case")
        << nameColumn << int(FilterOperator::GreaterOrEqual) << "c" << false << leftOut << QString()
        << QStringList{"Gamma", "delta"} << "(Название >= 'c')";
    // "_a%" takes Gamma, and "B%" takes beta regardless of case.
    QTest::newRow("like") << nameColumn << int(FilterOperator::Like) << "_a%" << true
                          << int(FilterOperator::Like) << "B%" << QStringList{"beta", "Gamma"}
                          << "((Название like '_a%') OR (Название like 'B%'))";
    QTest::newRow("not like") << nameColumn << int(FilterOperator::NotLike) << "%e%" << false
                              << leftOut << QString() << QStringList{"Alpha", "Gamma"}
                              << "(Название not like '%e%')";
}

void FilterTest::customConditions() {
    QFETCH(int, column);
    QFETCH(int, op1);
    QFETCH(QString, value1);
    QFETCH(bool, orJoin);
    QFETCH(int, op2);
    QFETCH(QString, value2);
    QFETCH(QStringList, shown);
    QFETCH(QString, words);

    Fixture f;
    const TableSnapshot before(f.table);
    grid::CustomFilterDialog* dialog = openCustom(f, column);
    QVERIFY(dialog);
    // Window-modal: the dialog blocks its own window only.
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    fillCondition(dialog, 0, op1, value1);
    (orJoin ? dialog->orButton() : dialog->andButton())->click();
    fillCondition(dialog, 1, op2, value2);
    // The second condition is filled even when leftOut, which sets it to "(none)" with an empty
    // value.
    clickOk(dialog);

    QVERIFY(boxes_.texts.isEmpty());
    QCOMPARE(f.shownNames(), shown);
    QCOMPARE(f.gridControl->filterBar()->text(), words);
    QVERIFY(TableSnapshot(f.table) == before);

    // Opened again, the dialog shows the column's filter.
    dialog = openCustom(f, column);
    QVERIFY(dialog);
    QCOMPARE(dialog->operatorBox(0)->currentData().toInt(), op1);
    QCOMPARE(dialog->valueBox(0)->currentText(), value1);
    QCOMPARE(dialog->operatorBox(1)->currentData(), op2 == leftOut ? QVariant() : QVariant(op2));
    // The join is shown as OR only when there is a second condition to join. With one condition,
    // the reopened dialog shows AND.
    QCOMPARE(dialog->orButton()->isChecked(), orJoin && op2 != leftOut);
    // Cancel keeps the filter that is set; the rows shown do not change.
    dialog->reject();
    QCOMPARE(f.shownNames(), shown);
}

void FilterTest::customDialogRefusesWhatItCannotCompare() {
    Fixture f;
    grid::CustomFilterDialog* dialog = openCustom(f, amountColumn);
    QVERIFY(dialog);
    // Value boxes follow their operators; a number column has no pattern tests.
    QVERIFY(!dialog->valueBox(1)->isEnabled()); // "(none)"
    // findData returns -1: Like is not offered on a number column.
    QCOMPARE(dialog->operatorBox(0)->findData(int(FilterOperator::Like)), -1);

    // What it cannot use it shows in itself, with OK unavailable; no box comes up.
    fillCondition(dialog, 0, int(FilterOperator::Greater), QStringLiteral("abc"));
    QCOMPARE(dialog->reason(0), QStringLiteral("Not a whole number"));
    // OK is disabled while a reason shows, so this click does nothing; the dialog stays open and
    // no box is recorded.
    clickOk(dialog);
    fillCondition(dialog, 0, int(FilterOperator::Greater), QString());
    QCOMPARE(dialog->reason(0), QStringLiteral("Needs a value"));
    clickOk(dialog);
    QVERIFY(boxes_.texts.isEmpty());
    QVERIFY(dialog->isVisible());
    QVERIFY(!f.filter()->active());
    QCOMPARE(f.view->proxyModel()->rowCount(), 4);

    // Blank needs no value, so its value box is disabled and OK works. Gamma is the only row with
    // a blank amount.
    fillCondition(dialog, 0, int(FilterOperator::Blank), QString());
    QVERIFY(!dialog->valueBox(0)->isEnabled());
    clickOk(dialog);
    QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    QVERIFY(boxes_.texts.isEmpty());
}

void FilterTest::columnsCombineAndTheBarClearsThem() {
    Fixture f;
    f.table.moveTo(1);
    const TableSnapshot before(f.table);
    // A list choice on one column and a custom condition on another are both in force, joined with
    // AND: only beta has a count and an amount above 0.
    QVERIFY(choose(f, countColumn, QStringLiteral("(Non blanks)")));
    grid::CustomFilterDialog* dialog = openCustom(f, amountColumn);
    QVERIFY(dialog);
    fillCondition(dialog, 0, int(FilterOperator::Greater), QStringLiteral("0"));
    clickOk(dialog);

    QCOMPARE(f.shownNames(), QStringList{"beta"});
    grid::FilterBar* bar = f.gridControl->filterBar();
    QCOMPARE(bar->text(), QStringLiteral("(Число is not blank) AND (Сумма > 0)"));
    QVERIFY(bar->isVisible());
    // The bar sits between the rows and the navigator.
    QVERIFY(bar->y() >= f.view->geometry().bottom() && bar->y() < f.navigator()->y());

    // One click on the bar's button clears every column's filter, and the table's row stays at 1.
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta", "Gamma", "delta"}));
    QVERIFY(!bar->isVisible());
    QVERIFY(!f.filter()->button(countColumn)->filtered());
    QVERIFY(!f.filter()->button(amountColumn)->filtered());
    QVERIFY(TableSnapshot(f.table) == before);
    QCOMPARE(f.currentTableRow(), 1);
}

void FilterTest::nothingPassesShowsNoData() {
    Fixture f;
    f.table.moveTo(2);
    const TableSnapshot before(f.table);
    // Count 3 keeps only Alpha, and amount 7 keeps only delta, so together they keep nothing.
    QVERIFY(choose(f, countColumn, QStringLiteral("3")));
    QVERIFY(choose(f, amountColumn, QStringLiteral("7")));

    QCOMPARE(f.view->proxyModel()->rowCount(), 0);
    QVERIFY(emptyText(f)->isVisible());
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(emptyText(f));
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("<No data to display>"));
    // With no rows shown, every navigator button from First to Last is disabled.
    for (int b = Navigator::First; b <= Navigator::Last; ++b)
        QVERIFY(!f.navButton(static_cast<Navigator::Button>(b))->isEnabled());
    QVERIFY(TableSnapshot(f.table) == before);

    QTest::mouseClick(f.gridControl->filterBar()->clearButton(), Qt::LeftButton);
    QVERIFY(!emptyText(f)->isVisible());
    // Clearing brings back the rows, and the grid's current row is again the table's row 2.
    QCOMPARE(f.currentTableRow(), 2);
}

void FilterTest::hiddenCurrentRowStaysCurrentInTheTable() {
    Fixture f;
    f.table.moveTo(1); // beta, which the filter hides
    // Amount < 1000 hides beta's 100000 and keeps Alpha's -5 and delta's 7. Gamma's blank is not
    // less than 1000, so it is hidden too.
    QVERIFY(f.filter()->setColumnFilter(
        amountColumn, grid::ColumnFilter::custom({FilterOperator::Less, qlonglong(1000)})));
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "delta"}));
    // The table stays on the hidden row, while the view's current index, still valid, is on a
    // shown row.
    QCOMPARE(f.table.currentRow(), 1);
    QVERIFY(f.view->currentIndex().isValid());
    QVERIFY(f.currentTableRow() != 1);

    // The navigator walks the rows shown, and moves the table with it.
    QTest::mouseClick(f.navButton(Navigator::First), Qt::LeftButton);
    // First goes to Alpha at table row 0. Next then skips the hidden rows 1 and 2 and lands on
    // delta at row 3, the last row shown.
    QCOMPARE(f.table.currentRow(), 0);
    QVERIFY(!f.navButton(Navigator::Prior)->isEnabled());
    QTest::mouseClick(f.navButton(Navigator::Next), Qt::LeftButton);
    QCOMPARE(f.table.currentRow(), 3);
    QVERIFY(!f.navButton(Navigator::Last)->isEnabled());

    // Code moving the table to a hidden row moves it, and only it.
    f.table.moveTo(1);
    QCOMPARE(f.table.currentRow(), 1);
    QVERIFY(f.view->currentIndex().isValid());
    QVERIFY(f.filter()->clear());
    QCOMPARE(f.currentTableRow(), 1);
}

void FilterTest::openCellUnderANewFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // 12 is a valid count but fails "= 2". A typed "abc" is refused by the field, and the filter
    // is not set.
    QTest::newRow("handed over, then hidden") << "12" << true;
    QTest::newRow("refused, the filter waits") << "abc" << false;
}

// The user types into a cell and, with it still open, sets a filter that hides its row.
void FilterTest::openCellUnderANewFilter() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    Fixture f;
    // Row 1 is beta, whose count is 1. Typing opens the cell, and the table goes into Edit.
    f.click(1, countColumn);
    typeText(typed);
    QVERIFY(f.view->openCell().isOpen());
    QVERIFY(choose(f, countColumn, QStringLiteral("2")));

    QCOMPARE(f.table.currentRow(), 1);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    if (accepted) {
        QVERIFY(boxes_.texts.isEmpty());
        QVERIFY(!f.view->openCell().isOpen());
        // Choosing from the list first hands the open cell's text to the field, and only then
        // filters.
        QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(12));
        // The row being edited stays shown until its edit ends; then the filter hides it.
        QCOMPARE(f.shownNames(), (QStringList{"beta", "Gamma"}));
        QCOMPARE(f.currentTableRow(), 1);
        QTest::mouseClick(f.navButton(Navigator::Post), Qt::LeftButton);
        QCOMPARE(f.table.state(), table::TableState::Browse);
        QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(12));
        // Posting ends the edit, and beta, now 12, fails "= 2".
        QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    } else {
        // The refused text raises the field's own box, the editor keeps the text and the keyboard,
        // and the filter waits unset.
        QCOMPARE(boxes_.texts, QStringList{QStringLiteral(
                                   "'abc' is not a valid integer value for field 'COUNT'")});
        QVERIFY(f.view->openCell().isOpen());
        QCOMPARE(f.editorText(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), f.view->openCell().editor());
        QVERIFY(!f.filter()->active());
        QCOMPARE(f.view->proxyModel()->rowCount(), 4);
        QCOMPARE(f.table.valueAt(1, f.count->index()), FieldValue(1));
    }
}

void FilterTest::editedRowStaysShownUntilItsEditEnds_data() {
    QTest::addColumn<Navigator::Button>("ending");
    QTest::addColumn<QStringList>("shownAfter");
    // Posting stores 5, which fails "= 2". Cancelling restores Gamma's 2, which passes again.
    QTest::newRow("posted, then filtered out") << Navigator::Post << QStringList{};
    QTest::newRow("cancelled, matches again") << Navigator::Cancel << QStringList{"Gamma"};
}

// Under a filter the user types a value the filter no longer lets through: the row stays where
// the user is typing until its edit ends, and the filter applies to it only then.
void FilterTest::editedRowStaysShownUntilItsEditEnds() {
    QFETCH(Navigator::Button, ending);
    QFETCH(QStringList, shownAfter);

    Fixture f;
    QVERIFY(choose(f, countColumn, QStringLiteral("2")));
    QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    // View row 0 is Gamma, table row 2, the only row "= 2" shows. Both cells are edited in one
    // pending edit, so the row stays shown while its count reads 5.
    f.enter(0, countColumn, QStringLiteral("5"));
    f.enter(0, amountColumn, QStringLiteral("9"));
    QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    QCOMPARE(f.text(0, countColumn), QStringLiteral("5"));
    QCOMPARE(f.currentTableRow(), 2);
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(f.table.state(), table::TableState::Edit);
    QVERIFY(f.navButton(ending)->isEnabled());

    QTest::mouseClick(f.navButton(ending), Qt::LeftButton);
    QCOMPARE(f.table.state(), table::TableState::Browse);
    QCOMPARE(f.shownNames(), shownAfter);
    // No cursor moved because of the filter.
    QCOMPARE(f.table.currentRow(), 2);
    QVERIFY(boxes_.texts.isEmpty());
}

void FilterTest::editedRowLeavesOnceTheMoveIsDone_data() {
    QTest::addColumn<Navigator::Button>("move");
    QTest::newRow("next row") << Navigator::Next;
    QTest::newRow("next page") << Navigator::NextPage;
}

// The user moves off the edited row to the one other row the filter shows: the edited row is
// stored and leaves the view once the move is done, and the view keeps no index of a row that is
// gone (Qt warns of one when the next filter removes rows).
void FilterTest::editedRowLeavesOnceTheMoveIsDone() {
    QFETCH(Navigator::Button, move);
    // Any Qt warning matching "Invalid index" fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Invalid index")));

    Fixture f;
    // Alpha's name becomes "Zz" and its edit stays pending, so the row stays shown under "= beta"
    // beside beta.
    f.enter(0, nameColumn, QStringLiteral("Zz"));
    QVERIFY(f.filter()->setColumnFilter(nameColumn,
                                        grid::ColumnFilter::equalTo(QStringLiteral("beta"))));
    QCOMPARE(f.shownNames(), (QStringList{"Zz", "beta"}));
    // Both moves land on beta, the only other row shown. The move posts Zz, and Zz leaves once the
    // move is done.
    QTest::mouseClick(f.navButton(move), Qt::LeftButton);
    QCOMPARE(f.table.state(), table::TableState::Browse);
    QCOMPARE(f.table.currentRow(), 1);
    QCOMPARE(f.shownNames(), QStringList{"beta"});
    QCOMPARE(f.currentTableRow(), 1);

    // beta's count 1 is not blank, so nothing passes. This removes rows again, which is where a
    // stale index of Zz's row would draw Qt's warning.
    QVERIFY(f.filter()->setColumnFilter(countColumn, grid::ColumnFilter::blanks()));
    QCOMPARE(f.view->proxyModel()->rowCount(), 0);
    QVERIFY(f.filter()->clear());
    QCOMPARE(f.currentTableRow(), 1);
    QVERIFY(boxes_.texts.isEmpty());
}

void FilterTest::buttonsSitOnTheHeadersRightEdge() {
    Fixture f;
    QHeaderView* header = f.view->horizontalHeader();
    const auto check = [&](int column) {
        const grid::FilterButton* b = f.filter()->button(column);
        // Maps the button's top-left from grid-control coordinates into the header viewport's,
        // where section positions are given.
        const QRect r(header->viewport()->mapFrom(f.gridControl, b->geometry().topLeft()),
                      b->size());
        // The button's right edge must lie in the last 8 pixels before the section's end, which
        // keeps it off the resize grip, and it must stay left of that end and below the header's
        // bottom.
        const int sectionRight =
            header->sectionViewportPosition(column) + header->sectionSize(column);
        // Right-aligned, clear of the resize grip, inside its header.
        return b->isVisible() && r.right() < sectionRight && r.right() >= sectionRight - 8 &&
               r.left() > header->sectionViewportPosition(column) && r.top() >= 0 &&
               r.bottom() < header->height();
    };
    // The fixture's three columns.
    for (int c = 0; c < 3; ++c)
        QVERIFY2(check(c), qPrintable(QString::number(c)));

    f.view->column(nameColumn)->setWidth(120);
    QVERIFY(check(nameColumn) && check(countColumn));
    // Moving the amount column to the front changes visual order only; each button must follow its
    // logical column.
    header->moveSection(header->visualIndex(amountColumn), 0);
    for (int c = 0; c < 3; ++c)
        QVERIFY(check(c));

    // A column scrolled out of sight, even in part, has its button hidden with it.
    f.view->column(nameColumn)->setWidth(600);
    // Lets the new width reach the scroll bar's range before the view is scrolled to its maximum.
    QTest::qWait(0);
    f.view->horizontalScrollBar()->setValue(f.view->horizontalScrollBar()->maximum());
    // Scrolled fully right, the amount column is at least partly out of sight, so its button is
    // hidden.
    QVERIFY(!f.filter()->button(amountColumn)->isVisible());
    QVERIFY(check(countColumn));
    // Dropping down a list brings its column into sight.
    QVERIFY(f.filter()->setColumnFilter(amountColumn, grid::ColumnFilter::nonBlanks()));
    // Opening the list scrolls its column back into view, and the button is placed there again.
    f.filter()->openList(amountColumn);
    QVERIFY(f.filter()->list()->isVisible());
    QVERIFY(check(amountColumn));
    f.filter()->list()->dismiss(true);

    // A click on the header beside the button still sorts; one on the button does not.
    f.view->horizontalScrollBar()->setValue(0);
    f.view->column(nameColumn)->setWidth(77);
    f.clickHeader(countColumn);
    QCOMPARE(header->sortIndicatorSection(), countColumn);
    // A choice made through the name column's button leaves the count sort, ascending, as it was.
    QVERIFY(choose(f, nameColumn, QStringLiteral("Alpha")));
    QCOMPARE(header->sortIndicatorSection(), countColumn);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

void FilterTest::buttonsAreDrawnOnHoverAndWhileFiltered() {
    Fixture f;
    QHeaderView* header = f.view->horizontalHeader();
    // "Lit" is the button's drawn state: under the mouse, or while its column is filtered.
    const auto lit = [&](int column) { return f.filter()->button(column)->lit(); };
    QVERIFY(!lit(nameColumn) && !lit(countColumn) && !lit(amountColumn));

    // 10 pixels into the count section, halfway down the header.
    const QPoint overCount(header->sectionViewportPosition(countColumn) + 10, header->height() / 2);
    QTest::mouseMove(header->viewport(), overCount);
    QTRY_VERIFY(lit(countColumn));
    QVERIFY(!lit(nameColumn));
    // 10 pixels from the header's left edge lands in the name column's section; the count button
    // goes dark once the mouse leaves.
    QTest::mouseMove(header->viewport(), QPoint(10, header->height() / 2));
    QTRY_VERIFY(lit(nameColumn));
    QTRY_VERIFY(!lit(countColumn));

    // A filtered column's button stays drawn.
    QVERIFY(f.filter()->setColumnFilter(nameColumn, grid::ColumnFilter::blanks()));
    QTest::mouseMove(header->viewport(), overCount);
    QTRY_VERIFY(lit(countColumn));
    // The name filter keeps its button lit with the mouse elsewhere; amount, neither hovered nor
    // filtered, stays dark.
    QVERIFY(lit(nameColumn));
    QVERIFY(!lit(amountColumn));
}

void FilterTest::keyboardOpensAndClosesTheList() {
    Fixture f;
    f.click(0, amountColumn);
    // Alt+Down opens the list of the current cell's column.
    pressKey(Qt::Key_Down, Qt::AltModifier);
    grid::FilterList* list = f.filter()->list();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->column(), amountColumn);
    QTRY_COMPARE(QApplication::focusWidget(), list->entries());

    pressKey(Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.view);
    QVERIFY(!f.filter()->active());
    // Escape closes the list and goes no further: the table is not put out of Browse.
    QCOMPARE(f.table.state(), table::TableState::Browse); // the Escape went no further

    // Down to "(Non blanks)", and Enter chooses it.
    pressKey(Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), list->entries());
    // Three Downs from "(All)" pass "(Custom...)" and "(Blanks)" and stop on "(Non blanks)".
    // Gamma's blank amount is left out.
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta", "delta"}));
}

void FilterTest::accessibleNames() {
    Fixture f;
    // The buttons are the grid's own accessibles: a screen reader finds and presses them.
    QAccessibleInterface* button = accessibleChild(f.gridControl, QStringLiteral("Filter: Число"));
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QVERIFY(!button->state().invisible);
    QVERIFY(button->actionInterface());
    // The button never takes the keyboard; the accessible press action is what opens it.
    QCOMPARE(f.filter()->button(countColumn)->focusPolicy(), Qt::NoFocus);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(f.filter()->list() && f.filter()->list()->isVisible());

    // The list is a window of the application, its entries cells named by their text.
    grid::FilterList* list = f.filter()->list();
    // The list shows up as a direct accessible child of the application, as a top-level window.
    QVERIFY(accessibleChild(qApp, QStringLiteral("Filter: Число")));
    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list->entries());
    QVERIFY(entries && entries->tableInterface());
    // Cell (2, 0) is the third entry, after "(All)" and "(Custom...)".
    QCOMPARE(entries->tableInterface()->cellAt(2, 0)->text(QAccessible::Name),
             QStringLiteral("(Blanks)"));
    QVERIFY(clickEntry(list, QStringLiteral("1")));

    // The filter bar: its words and its button.
    grid::FilterBar* bar = f.gridControl->filterBar();
    QAccessibleInterface* words = QAccessible::queryAccessibleInterface(bar->label());
    QCOMPARE(words->text(QAccessible::Name), QStringLiteral("(Число = 1)"));
    QVERIFY(accessibleChild(bar, QStringLiteral("Clear filter")));
    // Tab reaches it, while a mouse click leaves focus where it was.
    QCOMPARE(bar->clearButton()->focusPolicy(), Qt::TabFocus); // reached by Tab, not by a click
    // The column button's accessible description is the filter text, as the bar shows it.
    QCOMPARE(button->text(QAccessible::Description), QStringLiteral("(Число = 1)"));
}

// A new row is judged as it is told to the grid, before the table has put its cursor on it: it
// reads empty then, and is judged again by the values it gets.
void FilterTest::rowsAddedUnderAFilter() {
    Fixture f;
    QVERIFY(f.filter()->setColumnFilter(countColumn, grid::ColumnFilter::nonBlanks()));
    // epsilon gets count 5 and passes "non blanks". zeta gets no count and is hidden once posted.
    for (const auto& [name, count] : {std::pair{"epsilon", 5}, std::pair{"zeta", -1}}) {
        f.table.append();
        f.name->setAsText(name);
        if (count >= 0)
            f.count->setAsInteger(count);
        f.table.post();
    }
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta", "Gamma", "epsilon"}));
    // Table row 5 is zeta, hidden, yet it stays the table's current row, and the view keeps a
    // valid index.
    QCOMPARE(f.table.currentRow(), 5);
    QVERIFY(f.view->currentIndex().isValid());

    f.table.close();
    f.table.open();
    // The table reopens with no rows, so this insert is the first row. It reads empty when the
    // grid first sees it, and count 1 then lets it through.
    f.table.insert(); // the first row of an empty table
    f.count->setAsInteger(1);
    f.table.post();
    QCOMPARE(f.view->proxyModel()->rowCount(), 1);
}

void FilterTest::calculationUnderAFilterOnAResultColumn_data() {
    QTest::addColumn<grid::ColumnFilter>("filter");
    QTest::addColumn<bool>("sorted");
    using grid::ColumnFilter;
    // The result column is compared against 0 held as qlonglong, as the dialog would hold it.
    const auto lost = [](FilterOperator op) {
        return ColumnFilter::custom({op, QVariant(qlonglong(0))});
    };
    // Rows leave the view as their losses are written, or enter it.
    QTest::newRow("losses = 0") << lost(FilterOperator::Equal) << false;
    QTest::newRow("losses > 0") << lost(FilterOperator::Greater) << false;
    QTest::newRow("losses > 0, sorted by losses") << lost(FilterOperator::Greater) << true;
}

void FilterTest::calculationUnderAFilterOnAResultColumn() {
    QFETCH(grid::ColumnFilter, filter);
    QFETCH(bool, sorted);

    // The same battles are run on a sheet with no grid, for reference: the filtered grid must not
    // change results, row order or where the cursor ends.
    BattleFixture plain;
    BattleGrid g;
    QVERIFY(g.gridControl->filter()->setColumnFilter(lostAColumn, filter));
    if (sorted)
        g.view->sortByColumn(lostAColumn, Qt::DescendingOrder);
    for (const std::vector<Amount>& amounts : battles) {
        plain.setAmounts(amounts);
        plain.resolve();
        g.battle.setAmounts(amounts);
        // Taken after the amounts are set and before resolve, so any difference comes from the
        // calculation writing losses.
        const QList<int> shownBefore = shownRecIds(g);
        g.battle.resolve();

        QVERIFY(plain.allResults() != SheetResults{}); // a battle that writes losses
        QCOMPARE(g.battle.allResults(), plain.allResults());
        // The calculation leaves the sheet's cursor on its last row, filter or not.
        QCOMPARE(g.battle.sheet.currentRow(), g.battle.sheet.rowCount() - 1);
        for (int row = 0; row < g.battle.sheet.rowCount(); ++row)
            QCOMPARE(g.battle.sheet.recIdAt(row), plain.sheet.recIdAt(row));
        QVERIFY(shownRecIds(g) != shownBefore); // rows left or entered the view mid-walk
        // The view has a current index exactly when some row is shown.
        QCOMPARE(g.view->currentIndex().isValid(), g.view->proxyModel()->rowCount() > 0);
    }
}

void FilterTest::filterSurvivesRefillAndHiding() {
    BattleGrid g;
    g.battle.setAmounts(battles[0]);
    g.battle.resolve();
    grid::FilterController* filter = g.gridControl->filter();
    QVERIFY(filter->setColumnFilter(
        lostAColumn, grid::ColumnFilter::custom({FilterOperator::Greater, qlonglong(0)})));
    // The first battle must give some rows losses and leave others without, which the next check
    // requires.
    const int withLosses = g.view->proxyModel()->rowCount();
    QVERIFY(withLosses > 0 && withLosses < 9);

    // Hiding, minimising and restoring the window must not lose or reapply the filter in a way
    // that changes the count.
    g.window.hide();
    g.window.showMinimized();
    g.window.showNormal();
    QCOMPARE(g.view->proxyModel()->rowCount(), withLosses);

    // Refilled, every loss is 0: nothing passes until the next calculation.
    g.battle.fillSheetAgain();
    QCOMPARE(g.view->proxyModel()->rowCount(), 0);
    QCOMPARE(g.gridControl->filterBar()->text(), QStringLiteral("(Потери ат. > 0)"));
    QCOMPARE(g.battle.sheet.currentRow(), 0);
    g.battle.setAmounts(battles[0]);
    g.battle.resolve();
    // The same battle brings back the same number of rows.
    QCOMPARE(g.view->proxyModel()->rowCount(), withLosses);
}

// The buttons and the empty-data text are placed only while the grid shows: what changed while
// it was hidden must be in place once it shows again.
void FilterTest::hiddenGridCatchesUpWhenShown() {
    Fixture f;
    f.window.hide();
    // The width changes and the filter is set while the window is hidden; 99 matches no count, so
    // nothing passes.
    f.view->column(nameColumn)->setWidth(150);
    QVERIFY(f.filter()->setColumnFilter(countColumn, grid::ColumnFilter::equalTo(qlonglong(99))));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    auto* header = qobject_cast<grid::ColumnHeader*>(f.view->horizontalHeader());
    for (int c = 0; c < 3; ++c) {
        const grid::FilterButton* b = f.filter()->button(c);
        const QRect r(header->viewport()->mapFrom(f.gridControl, b->geometry().topLeft()),
                      b->size());
        // Each button must be shown exactly where the header's buttonRect puts it for that column
        // and button width.
        QVERIFY2(b->isVisible() && r == header->buttonRect(c, b->width()),
                 qPrintable(QString::number(c)));
    }
    QLabel* text = emptyText(f);
    QVERIFY(text->isVisible());
    const QRect area(f.view->viewport()->mapTo(f.gridControl, QPoint(0, 0)),
                     f.view->viewport()->size());
    // The empty-data text sits inside the view's viewport and spans its full width.
    QVERIFY(area.contains(text->geometry().topLeft()));
    QCOMPARE(text->width(), area.width());
}

int main(int argc, char** argv) {
    FilterTest test;
    // One application object serves every test function in the run.
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "FilterTest.moc"
