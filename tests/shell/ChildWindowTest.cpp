// The child windows inside the main window as the user meets them: a maximized child's buttons
// in the menu bar, and the error box a refused cell text brings up.

#include "grid/TableView.h"
#include "shell/ufMain.h"

#include "support/GridDriver.h"
#include "support/ProgramParts.h"
#include "support/ProgramTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>

using namespace testsupport;

// The suite starts with the main window already shown, so the menu bar and client area can be
// measured at once, with no showMain step.
class ChildWindowTest : public ProgramTest {
    Q_OBJECT

public:
    ChildWindowTest()
        : ProgramTest(Start::MainWindowShown) {}

private slots:
    void maximizedChildKeepsMenuBarHeight_data();
    void maximizedChildKeepsMenuBarHeight();
    void refusedTextShownWhole();
};

// Builds 12 rows: each of the two children, maximized from normal or from minimized, crossed with
// the three title-bar buttons; "after" is the minimized/maximized state that clicking the button
// must leave.
void ChildWindowTest::maximizedChildKeepsMenuBarHeight_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fromMinimized");
    QTest::addColumn<QStyle::SubControl>("button");
    QTest::addColumn<Qt::WindowStates>("after");
    const struct {
        const char* name;
        QStyle::SubControl button;
        Qt::WindowStates after;
    } buttons[] = {
        {"minimize", QStyle::SC_MdiMinButton, Qt::WindowMinimized},
        {"restore", QStyle::SC_MdiNormalButton, Qt::WindowNoState},
        // Closing a child window minimizes it.
        {"close", QStyle::SC_MdiCloseButton, Qt::WindowMinimized},
    };
    for (const char* name : {"fUnit", "fBattle"})
        for (bool fromMinimized : {false, true})
            for (const auto& b : buttons)
                QTest::addRow("%s maximized from %s, %s", name,
                              fromMinimized ? "minimized" : "normal", b.name)
                    << name << fromMinimized << b.button << b.after;
}

// Maximizing a child moves its buttons into the menu bar's top-right corner. This checks that
// neither the bar's height nor the client viewport's size changes, both then and after a button is
// clicked.
void ChildWindowTest::maximizedChildKeepsMenuBarHeight() {
    QFETCH(QString, name);
    QFETCH(bool, fromMinimized);
    QFETCH(QStyle::SubControl, button);
    QFETCH(Qt::WindowStates, after);
    QMenuBar* bar = part<QMenuBar>(QStringLiteral("mmMain"));
    QWidget* viewport = part<QMdiArea>(QStringLiteral("ClientArea"))->viewport();
    const int height = bar->height();
    QCOMPARE(viewport->size(), TfMain::clientSize);

    QMdiSubWindow* form = childWindow(name);
    // Its maximize button, on its own title bar or on the one it has while minimized.
    if (!fromMinimized)
        part<QAction>(name == "fUnit" ? QStringLiteral("miUnit") : QStringLiteral("miBattle"))
            ->trigger();
    // A child that was not opened from the menu is expected to still be minimized, so this
    // confirms the row's starting state.
    QVERIFY(form->isMinimized() == fromMinimized);
    form->showMaximized();
    // Flushes the queued state and layout events so that the sizes read next are settled ones.
    QApplication::sendPostedEvents();

    QVERIFY(form->isMaximized());
    QCOMPARE(bar->height(), height);
    QCOMPARE(viewport->size(), TfMain::clientSize);
    QWidget* buttons = bar->cornerWidget(Qt::TopRightCorner);
    QVERIFY(buttons && buttons->isVisible());
    // The corner widget that holds the child's buttons must lie wholly inside the bar and not
    // stick out below it.
    QVERIFY(bar->rect().contains(buttons->geometry()));

    // Each button is whole, and a click on it does what it says.
    QStyleOptionComplex option;
    option.initFrom(buttons);
    // All three subcontrols are set so the style lays out the whole button strip before the rect
    // of one button is taken from it.
    option.subControls =
        QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect target =
        buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, button, buttons);
    // An empty rect, or one reaching outside the corner widget, would mean the button is not fully
    // drawn and the click could miss it.
    QVERIFY(target.isValid());
    QVERIFY(buttons->rect().contains(target));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, target.center());
    QApplication::sendPostedEvents();

    // Only the minimized and maximized bits are compared, so other flags such as active don't
    // matter; for restore both bits must be clear, giving WindowNoState.
    QCOMPARE(form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), after);
    QCOMPARE(bar->height(), height);
    QCOMPARE(viewport->size(), TfMain::clientSize);
    QCOMPARE(boxes, QStringList());
}

// Checks that the error box for a refused integer quotes the pasted text in full, including the
// digit after the NUL.
void ChildWindowTest::refusedTextShownWhole() {
    part<QAction>(QStringLiteral("miUnit"))->trigger();
    const GridDriver units{
        part<grid::TableView>(childWindow(QStringLiteral("fUnit")), QStringLiteral("GridTV"))};
    grid::TableView* view = units.view;
    units.click(0, QStringLiteral("Сила атаки"));

    // A NUL byte pasted between two digits.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // F2 opens the editor of the current cell; the paste below needs it to be a line edit.
    auto* editor = qobject_cast<QLineEdit*>(view->openCell().editor());
    QVERIFY(editor);
    const QString pasted = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
    QApplication::clipboard()->setText(pasted);
    editor->selectAll();
    // Ctrl+V brings the text in through the editor's own paste, as a user's paste would.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Confirms that the NUL did not cut the text short inside the editor before it reaches the
    // field.
    QCOMPARE(editor->text(), pasted);
    // Return commits the edit, and the integer field refuses it.
    QTest::keyClick(editor, Qt::Key_Return);

    QCOMPARE(boxes,
             QStringList{"Brenmo: '" + pasted + "' is not a valid integer value for field 'ATT'"});
}

int main(int argc, char** argv) {
    ChildWindowTest test;
    return runGuiTest(test, argc, argv, ApplicationObject::MadeByTheSuite);
}

#include "ChildWindowTest.moc"
