// The filter without a mouse: from the keyboard alone, and from an assistive technology through
// the parts' accessible names, roles and actions. And the custom dialog, which reads a number as
// a cell does and shows in itself what it cannot use.

#include "GridFixture.h"

#include "support/GuiTest.h"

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
#include <QPushButton>
#include <QRadioButton>

using namespace gridtest;

namespace {

QWidget* focus() {
    return QApplication::focusWidget();
}

// Keys only, each to whatever has the keyboard.
void keys(Qt::Key k, int times) {
    for (int i = 0; i < times; ++i)
        testsupport::pressKey(k);
}

grid::CustomFilterDialog* openDialog(const Fixture& f) {
    grid::CustomFilterDialog* dialog = f.filter()->dialog();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Alt+Down, and the keyboard in the list it drops down.
[[nodiscard]] bool dropDownByKeys(const Fixture& f) {
    testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
    return QTest::qWaitFor([&] {
        const grid::FilterList* list = f.filter()->list();
        return list && list->isVisible() && focus() == list->entries();
    });
}

// The dialog through the list, by keys: Alt+Down, down to "(Custom...)", Enter.
grid::CustomFilterDialog* customByKeys(const Fixture& f) {
    if (!dropDownByKeys(f))
        return nullptr;
    testsupport::pressKey(Qt::Key_Down);
    testsupport::pressKey(Qt::Key_Return);
    return openDialog(f);
}

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

bool hasAction(QAccessibleInterface* iface, const QString& action) {
    return iface && iface->actionInterface() &&
           iface->actionInterface()->actionNames().contains(action);
}

void doAction(QAccessibleInterface* iface, const QString& action) {
    QVERIFY(hasAction(iface, action));
    iface->actionInterface()->doAction(action);
}

} // namespace

class FilterAccessTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void customValueReadAsACellReadsIt_data();
    void customValueReadAsACellReadsIt();
    void keyboardOnly();
    void keyboardOnlyDialog();
    void accessibleParts();

private:
    testsupport::BoxRecorder boxRecorder_;
    QStringList& boxes_ = boxRecorder_.texts;
};

void FilterAccessTest::init() {
    boxRecorder_.clear();
}

void FilterAccessTest::customValueReadAsACellReadsIt_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason"); // empty when the condition can be used
    QTest::addColumn<QStringList>("shown");
    // Whether a cell of the column must read the text alike; an empty cell is a value, an
    // empty condition is not.
    QTest::addColumn<bool>("likeACell");

    const QStringList none;
    QTest::newRow("a number") << amountColumn << "7"
                              << "" << QStringList{"beta", "delta"} << true;
    QTest::newRow("leading spaces") << amountColumn << "  7"
                                    << "" << QStringList{"beta", "delta"} << true;
    QTest::newRow("a trailing space") << amountColumn << "7 "
                                      << "Not a whole number" << none << true;
    QTest::newRow("negative") << amountColumn << "-5"
                              << "" << QStringList{"Alpha", "beta", "delta"} << true;
    QTest::newRow("hexadecimal") << amountColumn << "$7"
                                 << "" << QStringList{"beta", "delta"} << true;
    QTest::newRow("letters") << amountColumn << "abc"
                             << "Not a whole number" << none << true;
    QTest::newRow("beyond 32 bits") << amountColumn << "2147483648"
                                    << "Not a whole number" << none << true;
    QTest::newRow("beyond the column's range") << countColumn << "70000"
                                               << "Must be from 0 to 65535" << none << true;
    QTest::newRow("below the column's range") << countColumn << "-1"
                                              << "Must be from 0 to 65535" << none << true;
    QTest::newRow("a missing number") << amountColumn << ""
                                      << "Needs a value" << none << false;
    QTest::newRow("a missing text") << nameColumn << " "
                                    << "Needs a value" << none << false;
    QTest::newRow("a text") << nameColumn << "delta"
                            << "" << QStringList{"Gamma", "delta"} << false;
}

// The user sets "is greater than or equal to" with a value and presses Enter: a value the
// column's cells refuse leaves the dialog open, showing why, and no box comes up.
void FilterAccessTest::customValueReadAsACellReadsIt() {
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QFETCH(QStringList, shown);
    QFETCH(bool, likeACell);

    Fixture f;
    if (likeACell) {
        f.click(0, column);
        testsupport::typeText(value);
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(boxes_.size(), reason.isEmpty() ? 0 : 1);
        testsupport::pressKey(Qt::Key_Escape);
        testsupport::pressKey(Qt::Key_Escape);
        QVERIFY(!f.table.editing());
        boxes_.clear();
    }

    f.click(0, column);
    grid::CustomFilterDialog* dialog = customByKeys(f);
    QVERIFY(dialog);
    QComboBox* ops = dialog->operatorBox(0);
    ops->setCurrentIndex(ops->findData(int(grid::FilterOperator::GreaterOrEqual)));
    QTest::keyClicks(dialog->valueBox(0)->lineEdit(), value);
    QTest::keyClick(dialog->valueBox(0)->lineEdit(), Qt::Key_Return);

    QVERIFY(boxes_.isEmpty());
    QLabel* why = dialog->findChild<QLabel*>(QStringLiteral("GridCustomFilterReason1"));
    if (reason.isEmpty()) {
        QVERIFY(!openDialog(f));
        QCOMPARE(f.shownNames(), shown);
        return;
    }
    QVERIFY(openDialog(f));
    QVERIFY(!f.filter()->active());
    QCOMPARE(why->text(), reason);
    QVERIFY(why->isVisible());
    QCOMPARE(dialog->valueBox(0)->accessibleDescription(), reason);
    QVERIFY(dialog->valueBox(0)->palette().color(QPalette::Base) !=
            dialog->palette().color(QPalette::Base));
    QVERIFY(!dialog->okButton()->isEnabled());

    // Put right, it is usable at once.
    dialog->valueBox(0)->lineEdit()->selectAll();
    QTest::keyClicks(dialog->valueBox(0)->lineEdit(), column == nameColumn ? "d" : "7");
    QVERIFY(why->text().isEmpty());
    QCOMPARE(dialog->valueBox(0)->palette().color(QPalette::Base),
             dialog->palette().color(QPalette::Base));
    QVERIFY(dialog->okButton()->isEnabled());
    QTest::keyClick(dialog->valueBox(0)->lineEdit(), Qt::Key_Return);
    QVERIFY(!openDialog(f));
    QVERIFY(f.filter()->active());
    QVERIFY(boxes_.isEmpty());
}

// From the keyboard alone: the list opened and closed, a value chosen, the filter cleared from
// the filter bar, and the keyboard back on the grid's current cell each time.
void FilterAccessTest::keyboardOnly() {
    Fixture f;
    f.view->setFocus();
    testsupport::pressKey(Qt::Key_Down);
    testsupport::pressKey(Qt::Key_Right); // beta's COUNT
    const QModelIndex cell = f.view->currentIndex();
    QCOMPARE(cell.column(), countColumn);

    QVERIFY(dropDownByKeys(f));
    grid::FilterList* list = f.filter()->list();
    QCOMPARE(list->column(), countColumn);
    testsupport::pressKey(Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QTRY_COMPARE(focus(), f.view);
    QCOMPARE(f.view->currentIndex(), cell);

    // "(All)", "(Custom...)", "(Blanks)", "(Non blanks)", 1, 2, 3: down to 2.
    QVERIFY(dropDownByKeys(f));
    keys(Qt::Key_Down, 5);
    testsupport::pressKey(Qt::Key_Return);
    QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    QTRY_COMPARE(focus(), f.view);
    QVERIFY(f.view->currentIndex().isValid());

    // Tab reaches the filter bar's button, Space presses it; the keyboard goes back to the rows.
    grid::FilterBar* bar = f.gridControl->filterBar();
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), bar->clearButton());
    testsupport::pressKey(Qt::Key_Space);
    QVERIFY(!f.filter()->active());
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta", "Gamma", "delta"}));
    QCOMPARE(focus(), f.view);
    // With no filter set, Tab goes from the rows to the window's next control.
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), f.button);
    QVERIFY(boxes_.isEmpty());
}

// The custom dialog from the keyboard alone: Tab through it, keys to choose, Enter for OK and
// Escape for Cancel.
void FilterAccessTest::keyboardOnlyDialog() {
    Fixture f;
    f.view->setFocus();
    keys(Qt::Key_Right, 2); // AMOUNT
    const QModelIndex cell = f.view->currentIndex();

    grid::CustomFilterDialog* dialog = customByKeys(f);
    QVERIFY(dialog);
    QTRY_COMPARE(focus(), dialog->operatorBox(0));
    testsupport::pressKey(Qt::Key_Escape);
    QVERIFY(!openDialog(f));
    QVERIFY(!f.filter()->active());
    QTRY_COMPARE(focus(), f.view);
    QCOMPARE(f.view->currentIndex(), cell);

    // "Сумма is less than 0 OR is greater than 99", with every control reached by Tab.
    dialog = customByKeys(f);
    QVERIFY(dialog);
    QTRY_COMPARE(focus(), dialog->operatorBox(0));
    keys(Qt::Key_Down, 2); // equals, does not equal, is less than
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->valueBox(0));
    QTest::keyClicks(focus(), "0");
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->andButton());
    testsupport::pressKey(Qt::Key_Right); // as radio buttons go
    QVERIFY(dialog->orButton()->isChecked());
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->operatorBox(1));
    keys(Qt::Key_Down, 5); // (none), equals, …, is greater than
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->valueBox(1));
    QTest::keyClicks(focus(), "99");
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->okButton());
    testsupport::pressKey(Qt::Key_Tab);
    QCOMPARE(focus(), dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    testsupport::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    testsupport::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focus(), dialog->valueBox(1));
    testsupport::pressKey(Qt::Key_Return);

    QVERIFY(!openDialog(f));
    QCOMPARE(f.shownNames(), (QStringList{"Alpha", "beta"}));
    QCOMPARE(f.gridControl->filterBar()->text(), QStringLiteral("((Сумма < 0) OR (Сумма > 99))"));
    QTRY_COMPARE(focus(), f.view);
    QVERIFY(boxes_.isEmpty());
}

// Every part a mouse user works has a name and a role, and every click there is an action a
// screen reader can take.
void FilterAccessTest::accessibleParts() {
    Fixture f;
    const QString press = QAccessibleActionInterface::pressAction();

    // The drop-down button: pressed, it opens its list; pressed again, it closes it.
    QAccessibleInterface* button = accessibleOf(f.filter()->button(countColumn));
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Filter: Число"));
    QCOMPARE(button->role(), QAccessible::Button);
    doAction(button, press);
    grid::FilterList* list = f.filter()->list();
    QTRY_VERIFY(list && list->isVisible());
    doAction(button, press);
    QTRY_VERIFY(!list->isVisible());
    doAction(button, press);
    QTRY_VERIFY(list->isVisible());

    // The list: a window named after its column, its entries a list whose items are chosen by
    // their toggle action, the one that is current too.
    QAccessibleInterface* window = accessibleOf(list);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Filter: Число"));
    QAccessibleInterface* entries = accessibleOf(list->entries());
    QCOMPARE(entries->role(), QAccessible::List);
    QCOMPARE(entries->text(QAccessible::Name), QStringLiteral("Filter values"));
    list->entries()->setCurrentRow(5, QItemSelectionModel::NoUpdate);
    QAccessibleInterface* two = entries->child(5);
    QCOMPARE(two->role(), QAccessible::ListItem);
    QCOMPARE(two->text(QAccessible::Name), QStringLiteral("2"));
    doAction(two, QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(f.shownNames(), QStringList{"Gamma"});
    QCOMPARE(button->text(QAccessible::Description), QStringLiteral("(Число = 2)"));

    // The filter bar: a named panel saying the filter, its button pressed by its action.
    grid::FilterBar* bar = f.gridControl->filterBar();
    QAccessibleInterface* strip = accessibleOf(bar);
    QCOMPARE(strip->role(), QAccessible::Grouping);
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("Filter"));
    QCOMPARE(strip->text(QAccessible::Description), QStringLiteral("(Число = 2)"));
    QCOMPARE(accessibleOf(bar->label())->text(QAccessible::Name), QStringLiteral("(Число = 2)"));
    QAccessibleInterface* clear = accessibleOf(bar->clearButton());
    QCOMPARE(clear->role(), QAccessible::Button);
    QCOMPARE(clear->text(QAccessible::Name), QStringLiteral("Clear filter"));
    QVERIFY(clear->state().focusable);
    doAction(clear, press);
    QTRY_VERIFY(!f.filter()->active());
    QCOMPARE(f.shownNames().size(), 4);

    // The custom dialog: named, its controls named, OK pressed by its action once it can be.
    f.filter()->openCustomDialog(amountColumn);
    grid::CustomFilterDialog* dialog = openDialog(f);
    QVERIFY(dialog);
    QAccessibleInterface* box = accessibleOf(dialog);
    QCOMPARE(box->role(), QAccessible::Dialog);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Custom Filter"));
    // A combo box reads as its value (Qt's way on this platform): its name is for others. Each
    // box has a name of its own, and so has the line editor of a value box, which is what a
    // screen reader meets as the user types; the reason beside a value box describes it and is
    // its label.
    const QStringList names{"Condition 1 operator", "Condition 1 value", "Condition 2 operator",
                            "Condition 2 value"};
    QStringList named;
    for (int i = 0; i < 2; ++i) {
        for (QComboBox* combo : {dialog->operatorBox(i), dialog->valueBox(i)}) {
            QCOMPARE(accessibleOf(combo)->role(), QAccessible::ComboBox);
            named << combo->accessibleName();
        }
        QAccessibleInterface* typed = accessibleOf(dialog->valueBox(i)->lineEdit());
        QCOMPARE(typed->text(QAccessible::Name), names[2 * i + 1]);
        // Over AT-SPI a combo box's name is its value: the operator box is labelled by its name.
        const auto labelledBy = accessibleOf(dialog->operatorBox(i))->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.front().first->text(QAccessible::Name), names[2 * i]);
        const auto labels = accessibleOf(dialog->valueBox(i))->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object()->objectName(),
                 QStringLiteral("GridCustomFilterReason%1").arg(i + 1));
    }
    QCOMPARE(named, names);
    QCOMPARE(accessibleOf(dialog->valueBox(0)->lineEdit())->text(QAccessible::Description),
             QStringLiteral("Needs a value"));
    QCOMPARE(accessibleOf(dialog->operatorBox(0))->text(QAccessible::Value),
             QStringLiteral("equals"));
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    } controls[] = {
        {dialog->andButton(), QAccessible::RadioButton, "AND"},
        {dialog->orButton(), QAccessible::RadioButton, "OR"},
        {dialog->okButton(), QAccessible::Button, "OK"},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* iface = accessibleOf(c.widget);
        QCOMPARE(iface->role(), c.role);
        QCOMPARE(iface->text(QAccessible::Name).remove(QLatin1Char('&')),
                 QString::fromLatin1(c.name));
    }
    QAccessibleInterface* ok = accessibleOf(dialog->okButton());
    QCOMPARE(accessibleOf(dialog->valueBox(0))->text(QAccessible::Description),
             QStringLiteral("Needs a value"));
    QVERIFY(ok->state().disabled);
    QTest::keyClicks(dialog->valueBox(0)->lineEdit(), "7");
    QVERIFY(!ok->state().disabled);
    doAction(ok, press);
    QTRY_VERIFY(!openDialog(f));
    QCOMPARE(f.shownNames(), (QStringList{"delta"}));

    // The navigator: a named tool bar whose buttons are pressed by their action.
    QAccessibleInterface* navigator = accessibleOf(f.navigator());
    QCOMPARE(navigator->role(), QAccessible::ToolBar);
    QCOMPARE(navigator->text(QAccessible::Name), QStringLiteral("Navigator"));
    QVERIFY(f.filter()->clear());
    f.table.moveTo(2);
    // What a mouse can press, and only that.
    for (int b = 0; b < Navigator::buttonCount; ++b) {
        QToolButton* navButton = f.navButton(static_cast<Navigator::Button>(b));
        QAccessibleInterface* iface = accessibleOf(navButton);
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QCOMPARE(hasAction(iface, press), navButton->isEnabled());
    }
    doAction(accessibleOf(f.navButton(Navigator::First)), press);
    QTRY_COMPARE(f.table.currentRow(), 0);
    doAction(accessibleOf(f.navButton(Navigator::Last)), press);
    QTRY_COMPARE(f.table.currentRow(), 3);
    QVERIFY(boxes_.isEmpty());
}

int main(int argc, char** argv) {
    FilterAccessTest test;
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "FilterAccessTest.moc"
