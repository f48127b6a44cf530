// Typing into the grid through an input method: text it commits and text it composes, with the
// input methods of X11 (IBus) and of Wayland (text-input) as they behave towards a program, both
// of which commit again whenever the keyboard moves while they deliver an event.

#include "GridFixture.h"

#include "support/GuiTest.h"
#include "support/inputmethod/TestInputMethod.h"

#include "grid/Grid.h"
#include "grid/filter/CustomFilterDialog.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace gridtest;
using testsupport::pressKey;
using testsupport::settle;
using testsupport::TestInputContext;
using testsupport::typeText;

namespace {

// What the user does, in order, after making the first row's cell of a column current.
enum class Step {
    Commit,      // the input method commits the step's text
    Compose,     // it shows the step's text as a composition
    Type,        // a key press of the step's text, as without an input method
    F2,          // the cell opens with its text
    ClickButton, // the keyboard goes to the button beside the grid
    BackToGrid,  // and back to the grid
    Escape,      // the Escape key
    Enter,       // the Enter key
    // The input method ends its composition by deleting the step's count of characters before
    // the cursor, committing nothing (delete-surrounding).
    DeleteBefore,
    // A click in the open cell, at its end: the input method forgets its composition (Qt resets
    // it), while the cell still shows it.
    ClickInCell,
};

struct Action {
    Step step;
    QString text;
    int count = 0;
};

using Script = QList<Action>;

QString codePoints(char32_t c, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUcs4(&c, 1);
    return text;
}

} // namespace

Q_DECLARE_METATYPE(TestInputContext::Kind)
Q_DECLARE_METATYPE(Script)

class InputMethodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void typingThroughAnInputMethod_data();
    void typingThroughAnInputMethod();
    void composingStoresNothingUntilCommitted();
    void escapeWhileComposingCancelsTheCompositionOnly();
    void refusedTextKeepsTheCellOpen_data();
    void refusedTextKeepsTheCellOpen();
    void filterTakesInputMethodText();

private:
    TestInputContext* context() const { return TestInputContext::instance(); }

    testsupport::BoxRecorder boxes_;
};

// An input method sends its events to whatever has the keyboard in the window that has it.
static void waitForKeyboard(Fixture& f) {
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QVERIFY(QGuiApplication::focusObject() == f.view);
}

void InputMethodTest::initTestCase() {
    QVERIFY2(context(), "the test input method was not loaded: QT_IM_MODULE=brenmo-test");
}

void InputMethodTest::init() {
    context()->clear();
    context()->setKind(TestInputContext::Kind::CommitsWhileComposing);
    boxes_.clear();
}

static void run(Fixture& f, const Script& script) {
    for (const Action& a : script) {
        switch (a.step) {
        case Step::Commit:
            TestInputContext::instance()->commitText(a.text);
            break;
        case Step::Compose:
            TestInputContext::instance()->compose(a.text);
            break;
        case Step::Type:
            typeText(a.text);
            break;
        case Step::F2:
            pressKey(Qt::Key_F2);
            break;
        case Step::ClickButton:
            QTest::mouseClick(f.button, Qt::LeftButton);
            break;
        case Step::BackToGrid:
            f.view->setFocus(Qt::TabFocusReason);
            break;
        case Step::Escape:
            pressKey(Qt::Key_Escape);
            break;
        case Step::Enter:
            pressKey(Qt::Key_Return);
            break;
        case Step::DeleteBefore:
            TestInputContext::instance()->deleteSurrounding(-a.count, a.count);
            break;
        case Step::ClickInCell:
            if (QWidget* cell = QApplication::focusWidget())
                QTest::mouseClick(cell, Qt::LeftButton, {},
                                  QPoint(cell->width() - 2, cell->height() / 2));
            break;
        }
        settle();
    }
}

void InputMethodTest::typingThroughAnInputMethod_data() {
    QTest::addColumn<TestInputContext::Kind>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("stored");

    const auto both = [](const char* name, int column, const Script& script,
                         const QString& stored) {
        QTest::addRow("%s, X11", name)
            << TestInputContext::Kind::CommitsWhileComposing << column << script << stored;
        QTest::addRow("%s, Wayland", name)
            << TestInputContext::Kind::AlwaysCommits << column << script << stored;
    };
    const QString acute = QStringLiteral("\u00b4");
    const QString eAcute = QStringLiteral("\u00e9");
    const QString russian = QStringLiteral("Кирасир");

    both("commit, cell closed", nameColumn, {{Step::Commit, eAcute}, {Step::Enter, {}}}, eAcute);
    both("Cyrillic commit, cell closed", nameColumn, {{Step::Commit, russian}, {Step::Enter, {}}},
         russian);
    both("commit, cell open", nameColumn,
         {{Step::Type, QStringLiteral("a")}, {Step::Commit, russian}, {Step::Enter, {}}},
         QStringLiteral("a") + russian);
    both("commit after F2", nameColumn,
         {{Step::F2, {}}, {Step::Commit, QStringLiteral("!")}, {Step::Enter, {}}},
         QStringLiteral("!"));
    both("dead key, then its letter", nameColumn,
         {{Step::Compose, acute}, {Step::Commit, eAcute}, {Step::Enter, {}}}, eAcute);
    both("dead key after typing", nameColumn,
         {{Step::Type, QStringLiteral("caf")},
          {Step::Compose, acute},
          {Step::Commit, eAcute},
          {Step::Enter, {}}},
         QStringLiteral("caf") + eAcute);
    both("composition, then a click elsewhere", nameColumn,
         {{Step::Compose, acute},
          {Step::ClickButton, {}},
          {Step::BackToGrid, {}},
          {Step::Enter, {}}},
         acute);
    both("60 code points into a name", nameColumn,
         {{Step::Commit, codePoints(U'\U0001D538', 60)}, {Step::Enter, {}}},
         codePoints(U'\U0001D538', 50));
    both("digits into a number", amountColumn,
         {{Step::Commit, QStringLiteral("12")}, {Step::Enter, {}}}, QStringLiteral("12"));
    both(
        "digits after typing", countColumn,
        {{Step::Type, QStringLiteral("4")}, {Step::Commit, QStringLiteral("2")}, {Step::Enter, {}}},
        QStringLiteral("42"));
    both("typed key", amountColumn, {{Step::Type, QStringLiteral("9")}, {Step::Enter, {}}},
         QStringLiteral("9"));

    // A commit goes in as typed: a name takes no control character and no half of a surrogate
    // pair, whether the cell was open or not.
    const QString controls = QStringLiteral("A\tB\u0001C\nD");
    both("control characters, cell closed", nameColumn,
         {{Step::Commit, controls}, {Step::Enter, {}}}, QStringLiteral("A BC D"));
    both("control characters after F2", nameColumn,
         {{Step::F2, {}}, {Step::Commit, controls}, {Step::Enter, {}}}, QStringLiteral("A BC D"));
    both("control characters after typing", nameColumn,
         {{Step::Type, QStringLiteral("x")}, {Step::Commit, controls}, {Step::Enter, {}}},
         QStringLiteral("xA BC D"));
    both("control characters ending a composition", nameColumn,
         {{Step::Compose, acute},
          {Step::Commit, eAcute + QStringLiteral("\r\n")},
          {Step::Enter, {}}},
         eAcute + QStringLiteral(" "));
    both("lone surrogates", nameColumn,
         {{Step::Commit, QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00)},
          {Step::Enter, {}}},
         QStringLiteral("ab"));

    // A composition ended by deleting around the cursor leaves the text as shown, and that is
    // what Enter stores.
    both("dead key on a closed cell, then delete-surrounding", amountColumn,
         {{Step::Compose, acute}, {Step::DeleteBefore, {}, 1}, {Step::Enter, {}}}, QString());
    both("dead key after typing, then delete-surrounding", countColumn,
         {{Step::Type, QStringLiteral("12")},
          {Step::Compose, acute},
          {Step::DeleteBefore, {}, 1},
          {Step::Enter, {}}},
         QStringLiteral("1"));

    // Enter during a composition commits it first, as typing it out would.
    const Script enterWhileComposing{
        {Step::Type, QStringLiteral("4")}, {Step::Compose, QStringLiteral("2")}, {Step::Enter, {}}};
    both("Enter while composing", countColumn, enterWhileComposing, QStringLiteral("42"));
    QTest::addRow("Enter while composing, no commit on request")
        << TestInputContext::Kind::NeverCommitsOnRequest << countColumn << enterWhileComposing
        << QStringLiteral("42");
    both("Enter while composing on a closed cell", nameColumn,
         {{Step::Compose, eAcute}, {Step::Enter, {}}}, eAcute);
    // Keys typed while a composition shows are kept when it then ends with nothing committed
    // (a click made the input method forget its composition, and text-input answers Enter's
    // commit request with an empty commit).
    QTest::addRow("keys typed while composing, Wayland")
        << TestInputContext::Kind::AlwaysCommits << countColumn
        << Script{{Step::Type, QStringLiteral("4")},
                  {Step::Compose, acute},
                  {Step::ClickInCell, {}},
                  {Step::Type, QStringLiteral("2")},
                  {Step::Enter, {}}}
        << QStringLiteral("42");
}

void InputMethodTest::typingThroughAnInputMethod() {
    QFETCH(TestInputContext::Kind, kind);
    QFETCH(int, column);
    QFETCH(Script, script);
    QFETCH(QString, stored);
    context()->setKind(kind);
    Fixture f;
    waitForKeyboard(f);
    f.click(0, column);
    const int row = f.currentTableRow();

    run(f, script);

    QCOMPARE(context()->nestedRequests(), 0);
    QVERIFY2(boxes_.texts.isEmpty(), qPrintable(boxes_.texts.join(QLatin1Char('\n'))));
    QCOMPARE(f.modelText(row, column), stored);
    QCOMPARE(f.currentTableRow(), row);
}

// The composed text shows in the open cell; the field, the row's state and the table's other
// rows stay as they were until it is committed, and the commit lands once.
void InputMethodTest::composingStoresNothingUntilCommitted() {
    for (const auto kind :
         {TestInputContext::Kind::CommitsWhileComposing, TestInputContext::Kind::AlwaysCommits}) {
        context()->clear();
        context()->setKind(kind);
        Fixture f;
        waitForKeyboard(f);
        f.click(1, nameColumn);
        const int row = f.currentTableRow();
        const QString before = f.modelText(row, nameColumn);

        run(f, {{Step::Compose, QStringLiteral("\u00b4")}});
        QVERIFY(f.view->openCell().editor());
        QCOMPARE(f.view->openCell().editor()->inputMethodQuery(Qt::ImSurroundingText).toString(),
                 QString());
        QVERIFY(!f.table.editing());
        QCOMPARE(f.modelText(row, nameColumn), before);

        run(f, {{Step::Compose, QStringLiteral("\u00b4\u00b4")}});
        QVERIFY(!f.table.editing());

        run(f, {{Step::Commit, QStringLiteral("\u00b4")}});
        QVERIFY(f.view->openCell().editor());
        QCOMPARE(f.editorText(), QStringLiteral("\u00b4"));
        QVERIFY(f.table.editing());
        QCOMPARE(f.modelText(row, nameColumn), before);
        // With the composition over, the open cell has the keyboard again.
        QCOMPARE(QApplication::focusWidget(), f.view->openCell().editor());

        run(f, {{Step::Type, QStringLiteral("x")}, {Step::Enter, {}}});
        QCOMPARE(f.modelText(row, nameColumn), QStringLiteral("\u00b4x"));
        QCOMPARE(context()->nestedRequests(), 0);
    }
}

// Escape during a composition cancels the composition: the cell stays open with its text, the
// row keeps its state, and the input method forgets what it composed. The next Escape abandons
// the cell, as ever.
void InputMethodTest::escapeWhileComposingCancelsTheCompositionOnly() {
    for (const bool typedFirst : {false, true}) {
        context()->clear();
        Fixture f;
        waitForKeyboard(f);
        f.click(0, nameColumn);
        if (typedFirst)
            run(f, {{Step::Type, QStringLiteral("Bet")}});
        const QString open = typedFirst ? QStringLiteral("Bet") : QStringLiteral("Alpha");

        run(f, {{Step::Compose, QStringLiteral("\u00b4")}, {Step::Escape, {}}});
        QVERIFY(f.view->openCell().editor());
        QCOMPARE(f.editorText(), open);
        QVERIFY(context()->composing().isEmpty());
        QCOMPARE(f.table.editing(), typedFirst);

        run(f, {{Step::Escape, {}}});
        QVERIFY(!f.view->openCell().editor());
        QCOMPARE(f.modelText(0, nameColumn), QStringLiteral("Alpha"));
        QCOMPARE(context()->nestedRequests(), 0);
    }
}

void InputMethodTest::refusedTextKeepsTheCellOpen_data() {
    QTest::addColumn<TestInputContext::Kind>("kind");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("committed, X11") << TestInputContext::Kind::CommitsWhileComposing << false;
    QTest::newRow("committed, Wayland") << TestInputContext::Kind::AlwaysCommits << false;
    QTest::newRow("pasted, X11") << TestInputContext::Kind::CommitsWhileComposing << true;
    QTest::newRow("pasted, Wayland") << TestInputContext::Kind::AlwaysCommits << true;
}

// A refusal keeps the cell open with the refused text and gives the keyboard back to it, through
// the error box and back, however the text came.
void InputMethodTest::refusedTextKeepsTheCellOpen() {
    QFETCH(TestInputContext::Kind, kind);
    QFETCH(bool, pasted);
    context()->setKind(kind);
    Fixture f;
    waitForKeyboard(f);
    f.click(0, amountColumn);
    if (pasted) {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        pressKey(Qt::Key_V, Qt::ControlModifier);
    } else {
        run(f, {{Step::Commit, QStringLiteral("abc")}, {Step::Enter, {}}});
    }
    settle();
    QCOMPARE(boxes_.texts.size(), 1);
    QVERIFY(f.view->openCell().editor());
    QCOMPARE(f.editorText(), QStringLiteral("abc"));
    QCOMPARE(QApplication::focusWidget(), f.view->openCell().editor());
    QCOMPARE(f.modelText(0, amountColumn), QStringLiteral("-5"));

    run(f, {{Step::Commit, QStringLiteral("8")}, {Step::Enter, {}}});
    QCOMPARE(f.modelText(0, amountColumn), QStringLiteral("8"));
    QCOMPARE(boxes_.texts.size(), 1);
    QCOMPARE(context()->nestedRequests(), 0);
}

// The filter's own text boxes take what an input method sends, as any line edit does: the custom
// dialog's value boxes, and the drop-down list, which goes to the entry typed.
void InputMethodTest::filterTakesInputMethodText() {
    Fixture f;
    waitForKeyboard(f);
    grid::FilterController* filter = f.gridControl->filter();
    filter->openList(nameColumn);
    grid::FilterList* list = filter->list();
    QTRY_COMPARE(QGuiApplication::focusObject(), list->entries());
    run(f, {{Step::Commit, QStringLiteral("g")}});
    QCOMPARE(list->entries()->currentItem()->text(), QStringLiteral("Gamma"));
    list->dismiss(true);

    filter->openCustomDialog(nameColumn);
    grid::CustomFilterDialog* dialog = filter->dialog();
    dialog->valueBox(0)->setFocus();
    QTRY_COMPARE(QGuiApplication::focusObject(), dialog->valueBox(0));
    run(f, {{Step::Compose, QStringLiteral("\u00b4")},
            {Step::Commit, QStringLiteral("\u00e9")},
            {Step::Commit, QStringLiteral("Кир")}});
    QCOMPARE(dialog->valueBox(0)->currentText(), QStringLiteral("\u00e9Кир"));
    dialog->reject();
    QCOMPARE(context()->nestedRequests(), 0);
}

int main(int argc, char** argv) {
    qputenv("QT_IM_MODULE", "brenmo-test");
    InputMethodTest test;
    return testsupport::runGuiTest(test, argc, argv, testsupport::ApplicationObject::OneForTheRun);
}

#include "InputMethodTest.moc"
