// The child windows inside the main window as the user meets them: a maximized child's buttons
// in the menu bar, and the error box a refused cell text brings up.

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "grid/Column.h"
#include "grid/ProxyModel.h"
#include "grid/TableView.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include "support/PrivateHome.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>

#include <memory>

using application::Application;

namespace {

int appArgc = 0;
char** appArgv = nullptr;

TfSimple* child(const QString& name) {
    return name == "fUnit" ? static_cast<TfSimple*>(fUnit) : fBattle;
}

} // namespace

class ChildWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void maximizedChildKeepsMenuBarHeight_data();
    void maximizedChildKeepsMenuBarHeight();
    void refusedTextShownWhole();

private:
    std::unique_ptr<Application> app;
    QStringList boxes;
};

void ChildWindowTest::init() {
    boxes.clear();
    app = std::make_unique<Application>(appArgc, appArgv);
    application::ErrorBox::setPresenter(
        [this](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
    shell::createForms(*app);
    fMain->show();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
}

void ChildWindowTest::cleanup() {
    application::ErrorBox::setPresenter({});
    app.reset();
}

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

void ChildWindowTest::maximizedChildKeepsMenuBarHeight() {
    QFETCH(QString, name);
    QFETCH(bool, fromMinimized);
    QFETCH(QStyle::SubControl, button);
    QFETCH(Qt::WindowStates, after);
    QMenuBar* bar = fMain->mmMain;
    QWidget* viewport = fMain->clientArea()->viewport();
    const int height = bar->height();
    QCOMPARE(viewport->size(), TfMain::clientSize);

    TfSimple* form = child(name);
    // Its maximize button, on its own title bar or on the one it has while minimized.
    if (!fromMinimized)
        (name == "fUnit" ? fMain->miUnit : fMain->miBattle)->trigger();
    QVERIFY(form->isMinimized() == fromMinimized);
    form->showMaximized();
    QApplication::sendPostedEvents();

    QVERIFY(form->isMaximized());
    QCOMPARE(bar->height(), height);
    QCOMPARE(viewport->size(), TfMain::clientSize);
    QWidget* buttons = bar->cornerWidget(Qt::TopRightCorner);
    QVERIFY(buttons && buttons->isVisible());
    QVERIFY(bar->rect().contains(buttons->geometry()));

    // Each button is whole, and a click on it does what it says.
    QStyleOptionComplex option;
    option.initFrom(buttons);
    option.subControls =
        QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect target =
        buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, button, buttons);
    QVERIFY(target.isValid());
    QVERIFY(buttons->rect().contains(target));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, target.center());
    QApplication::sendPostedEvents();

    QCOMPARE(form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), after);
    QCOMPARE(bar->height(), height);
    QCOMPARE(viewport->size(), TfMain::clientSize);
    QCOMPARE(boxes, QStringList());
}

void ChildWindowTest::refusedTextShownWhole() {
    fMain->miUnit->trigger();
    grid::TableView* view = fUnit->GridTV;
    int attack = -1;
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->column(c)->caption() == QStringLiteral("Сила атаки"))
            attack = c;
    QVERIFY(attack >= 0);
    const QModelIndex cell = view->proxyModel()->index(0, attack);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());

    // A NUL byte pasted between two digits.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(view->openEditor());
    QVERIFY(editor);
    const QString pasted = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
    QApplication::clipboard()->setText(pasted);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), pasted);
    QTest::keyClick(editor, Qt::Key_Return);

    QCOMPARE(boxes,
             QStringList{"Brenmo: '" + pasted + "' is not a valid integer value for field 'ATT'"});
}

int main(int argc, char** argv) {
    appArgc = argc;
    appArgv = argv;
    ChildWindowTest test;
    return runWithPrivateHome(test, argc, argv);
}

#include "ChildWindowTest.moc"
