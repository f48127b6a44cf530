/*
 * Drives the whole program through its application object: the order of start-up and the forms it
 * makes, how the main window looks, the menu that brings child windows forward, the keys that
 * switch between and close them, and shutdown. Most tests call start() and then showMain() from
 * ProgramTest, and then work on the global form pointers fMain, fUnit, fBattle and mCommon. The
 * helpers read and write the battle sheet's AMOUNT_A column by record id, in place of edits made
 * in a grid. Data-driven rows name a child by the string "fUnit" or "fBattle", which child(),
 * otherChild() and menuEntryFor() turn into the form or its menu entry. Most tests end by checking
 * that the list of recorded boxes is empty.
 */
#include "application/Application.h"
#include "battle/ufBattle.h"
#include "catalogue/UnitCatalogue.h"
#include "catalogue/ufUnit.h"
#include "grid/TableView.h"
#include "shell/ufMain.h"
#include "shell/umCommon.h"
#include "table/Field.h"

#include "support/ProgramParts.h"
#include "support/ProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Tahoma is the expected family only when this file exists; otherwise the application's form font
// family is expected.
const char* const tahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

// Any name other than "fUnit" gives fBattle.
TfSimple* child(const QString& name) {
    return name == "fUnit" ? static_cast<TfSimple*>(fUnit) : fBattle;
}

TfSimple* otherChild(const QString& name) {
    return name == "fUnit" ? static_cast<TfSimple*>(fBattle) : fUnit;
}

// The menu entry that brings the named child forward, looked up by its object name.
QAction* menuEntryFor(const QString& name) {
    return testsupport::part<QAction>(name == "fUnit" ? QStringLiteral("miUnit")
                                                      : QStringLiteral("miBattle"));
}

// Sets AMOUNT_A of the sheet row of one unit type and stores it, as a grid would.
void setAttackers(int rUnit, int amount) {
    table::MemTable& sheet = testsupport::tableOf(fBattle);
    // rUnit must be a record id present in the sheet, since the row found for it is dereferenced.
    sheet.moveTo(*sheet.rowOfRecId(rUnit));
    // edit() before the value is set and post() after it are what store the change, as a grid's
    // commit would.
    sheet.edit();
    sheet.fieldByName("AMOUNT_A").setAsInteger(amount);
    sheet.post();
}

int attackersOf(int rUnit) {
    table::MemTable& sheet = testsupport::tableOf(fBattle);
    // Also leaves the sheet's current row on rUnit.
    sheet.moveTo(*sheet.rowOfRecId(rUnit));
    return sheet.fieldByName("AMOUNT_A").asInteger();
}

// True when the window is neither minimized nor maximized; other state bits, such as active, are
// ignored.
bool isNormal(const QWidget* w) {
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// Where a child window stands when the menu brings it to the front.
enum class ChildState { Minimized, Moved, Maximized };
// Where a child window stands when it is closed, and how it is closed.
enum class ClosedFrom { Normal, Maximized, Minimized, BesideMaximized };
// MinimizeCommand appears only in the BesideMaximized rows of closeMinimizes_data.
enum class CloseBy { CloseButton, SystemMenu, CtrlF4, CtrlW, MinimizeCommand };

} // namespace

// Registered so these enums can serve as QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(ChildState)
Q_DECLARE_METATYPE(ClosedFrom)
Q_DECLARE_METATYPE(CloseBy)

class ShellTest : public testsupport::ProgramTest {
    Q_OBJECT

public:
    // Begins with only the application object, so each test runs start() itself or, as
    // showHandlerErrorReported does, creates the forms one at a time.
    ShellTest()
        : ProgramTest(Start::ApplicationObject) {}

private slots:
    void startSequence();
    void mainWindow();
    void restoredChildIsCentred_data();
    void restoredChildIsCentred();
    void menuCommand_data();
    void menuCommand();
    void menuHandsKeyboardToGrid_data();
    void menuHandsKeyboardToGrid();
    void windowsKeys();
    void showHandlerRunsOnce();
    void closeMinimizes_data();
    void closeMinimizes();
    void closingMainWindowEndsRun_data();
    void closingMainWindowEndsRun();
    void freesLastCreatedFirst();
    void showHandlerErrorReported();
    void buttonsRunThroughGuard();
};

void ShellTest::startSequence() {
    start();

    QCOMPARE(app->title(), QStringLiteral("Brenmo"));
    QVERIFY(fMain && mCommon && fUnit && fBattle);
    QCOMPARE(app->mainForm(), fMain);
    // start() makes the forms but shows nothing; showing is the separate showMain() step.
    QVERIFY(!fMain->isVisible());
    QCOMPARE(fMain->alMain->images(), mCommon->ilCommon);
    QCOMPARE(fMain->mmMain->images(), mCommon->ilCommon);

    const QList<QMdiSubWindow*> children =
        fMain->clientArea()->subWindowList(QMdiArea::CreationOrder);
    // CreationOrder pins that fUnit was made before fBattle.
    QCOMPARE(children, (QList<QMdiSubWindow*>{fUnit, fBattle}));
    for (QMdiSubWindow* c : children) {
        // Children begin minimized yet not hidden, so their minimized title bars remain in the
        // area.
        QVERIFY(c->isMinimized());
        QVERIFY(!c->isHidden());
    }
    QCOMPARE(fUnit->windowTitle(), QStringLiteral("Типы юнитов"));
    QCOMPARE(fBattle->windowTitle(), QStringLiteral("Калькулятор мочилова"));

    // The show handler built the sheet from the catalogue during fBattle's creation: nine rows,
    // the first current; reading the catalogue left it on its last row.
    QCOMPARE(fUnit->mdMain.recordCount(), 9);
    // Row 8 counted from 0 is the last of the nine.
    QCOMPARE(fUnit->mdMain.currentRow(), 8);
    QCOMPARE(fBattle->mdMain.recordCount(), 9);
    QCOMPARE(fBattle->mdMain.currentRow(), 0);
    QCOMPARE(fBattle->mdMainUNIT->asText(), "Кирасир");
    QCOMPARE(boxes, QStringList());
}

void ShellTest::mainWindow() {
    start();
    showMain();

    QCOMPARE(fMain->windowTitle(), QStringLiteral("TEST"));
    QMdiArea* area = fMain->clientArea();
    QCOMPARE(area->viewport()->size(), TfMain::clientSize);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Centred on the desktop, never left of or above it. The offscreen desktop, 800 × 800, is
    // narrower than the window and higher, so both rules show there.
    const QRect desktop = fMain->screen()->virtualGeometry();
    const QRect frame = fMain->frameGeometry();
    // The centring offset is clamped at 0: a frame 900 wide on the 800-wide desktop gives (800 −
    // 900) / 2 = −50, which becomes 0, so the left edge sits on the desktop's left edge.
    QCOMPARE(frame.left(), desktop.left() + std::max(0, (desktop.width() - frame.width()) / 2));
    QCOMPARE(frame.top(), desktop.top() + std::max(0, (desktop.height() - frame.height()) / 2));

    QCOMPARE(fMain->mmMain->actions(), QList<QAction*>{fMain->miProgram->menuAction()});
    QCOMPARE(fMain->miProgram->title(), QStringLiteral("Вся фигня"));
    QCOMPARE(fMain->miProgram->actions(), (QList<QAction*>{fMain->miUnit, fMain->miBattle}));
    QCOMPARE(fMain->miUnit->text(), QStringLiteral("Типы юнитов"));
    QCOMPARE(fMain->miBattle->text(), QStringLiteral("Калькулятор битв"));
    for (QAction* entry : {fMain->miProgram->menuAction(), fMain->miUnit, fMain->miBattle}) {
        // No shortcut and no '&' in the text, so these entries carry no accelerator key.
        QVERIFY(entry->shortcuts().isEmpty());
        QVERIFY(!entry->text().contains('&'));
    }
    QCOMPARE(fMain->aExit->text(), QStringLiteral("Выход"));
    QCOMPARE(fMain->alMain->actions(), QList<QAction*>{fMain->aExit});
    // aExit belongs to the action list but is bound to no widget and no shortcut.
    QVERIFY(fMain->aExit->associatedObjects().isEmpty());
    QVERIFY(fMain->aExit->shortcuts().isEmpty());

    const QString family =
        QFileInfo::exists(tahomaFile) ? QStringLiteral("Tahoma") : app->formFont().family();
    // Each listed widget, down to the battle form's buttons, must resolve to the same family at an
    // 11-pixel size.
    for (QWidget* w : std::initializer_list<QWidget*>{fMain, fMain->mmMain, fMain->miProgram, fUnit,
                                                      fBattle, fBattle->btReset, fBattle->btCalc}) {
        QCOMPARE(QFontInfo(w->font()).family(), family);
        QCOMPARE(w->font().pixelSize(), 11);
    }
}

// The client size each child is expected to have once restored to its normal state.
void ShellTest::restoredChildIsCentred_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("unit types") << "fUnit" << QSize(934, 212);
    QTest::newRow("battle") << "fBattle" << QSize(584, 262);
}

void ShellTest::restoredChildIsCentred() {
    QFETCH(QString, name);
    QFETCH(QSize, clientSize);
    start();
    showMain();
    TfSimple* form = child(name);

    // What its own restore button does.
    form->showNormal();

    QCOMPARE(form->client()->size(), clientSize);
    const QRect outer = form->geometry();
    // Integer division centres the frame in the main client area; with an odd difference the extra
    // pixel goes to the right or bottom.
    QCOMPARE(outer.left(), (TfMain::clientSize.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), (TfMain::clientSize.height() - outer.height()) / 2);
}

void ShellTest::menuCommand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ChildState>("state");
    const std::pair<const char*, ChildState> states[] = {{"minimized", ChildState::Minimized},
                                                         {"moved", ChildState::Moved},
                                                         {"maximized", ChildState::Maximized}};
    for (const char* name : {"fUnit", "fBattle"})
        for (const auto& [text, state] : states)
            QTest::addRow("%s %s", name, text) << name << state;
}

void ShellTest::menuCommand() {
    QFETCH(QString, name);
    QFETCH(ChildState, state);
    start();
    showMain();
    TfSimple* form = child(name);
    TfSimple* other = otherChild(name);
    // Both children are made normal first so each has a normal size and position to come back to.
    other->showNormal();
    form->showNormal();
    QSize normalSize = form->size();
    if (state == ChildState::Moved) {
        form->setGeometry(50, 40, 400, 200);
        // For Moved, the size set here is the one the menu must bring back.
        normalSize = form->size();
    }
    // The other window in front, so that raising shows. (Activating another window while one
    // is maximized would maximize that one too.)
    fMain->clientArea()->setActiveSubWindow(other);
    // The form is put in the row's state only after the other child is activated, so the
    // activation cannot maximize it.
    if (state == ChildState::Maximized)
        form->showMaximized();
    else if (state == ChildState::Minimized)
        form->showMinimized();

    menuEntryFor(name)->trigger();

    QVERIFY(isNormal(form));
    // The menu command puts the window at the area's top-left corner at its normal size, so a
    // moved window loses its position but keeps the size it was given.
    QCOMPARE(form->pos(), QPoint(0, 0));
    QCOMPARE(form->size(), normalSize);
    QCOMPARE(fMain->clientArea()->activeSubWindow(), form);
    // Last in stacking order means on top of the other child.
    QCOMPARE(fMain->clientArea()->subWindowList(QMdiArea::StackingOrder).last(), form);
    QCOMPARE(boxes, QStringList());
}

// Alt, then Down opens the menu on its first entry; F10 does what Alt does.
enum class MenuBy { AltKeys, F10Keys, Mouse };
Q_DECLARE_METATYPE(MenuBy)

void ShellTest::menuHandsKeyboardToGrid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<MenuBy>("by");
    QTest::addColumn<bool>("otherActive");
    for (const char* name : {"fUnit", "fBattle"})
        for (const auto& [byText, by] :
             {std::pair{"Alt", MenuBy::AltKeys}, std::pair{"F10", MenuBy::F10Keys},
              std::pair{"mouse", MenuBy::Mouse}})
            for (const bool otherActive : {false, true})
                QTest::addRow("%s by %s%s", name, byText,
                              otherActive ? ", the other window active" : "")
                    << QString::fromLatin1(name) << by << otherActive;
}

// A window brought up from the menu takes the keyboard in its grid, as a child window activates
// its first control: the keys typed next land in its cells, with no click or Tab first.
void ShellTest::menuHandsKeyboardToGrid() {
    QFETCH(QString, name);
    QFETCH(MenuBy, by);
    QFETCH(bool, otherActive);
    start();
    showMain();
    // The main window must be active before keys and clicks are sent to it.
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    if (otherActive) {
        // Brings the other child up from the menu first, so the child under test starts behind an
        // active sibling that holds the focus.
        menuEntryFor(name == "fUnit" ? "fBattle" : "fUnit")->trigger();
        QVERIFY(otherChild(name)->isAncestorOf(QApplication::focusWidget()));
    }
    TfSimple* form = child(name);
    grid::TableView* grid = name == "fUnit" ? fUnit->GridTV : fBattle->GridTV;

    QMenu* menu = fMain->miProgram;
    if (by == MenuBy::Mouse) {
        QMenuBar* bar = fMain->menuBar();
        // Clicks the middle of the menu's title in the bar, then waits for the drop-down to show
        // before clicking the entry.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menuEntryFor(name)).center());
    } else {
        // Keys go to the focused widget when there is one, and otherwise to the main window.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : fMain;
        if (by == MenuBy::AltKeys)
            QTest::keyClick(focus, Qt::Key_Alt, Qt::AltModifier);
        else
            QTest::keyClick(focus, Qt::Key_F10);
        QTest::keyClick(fMain->menuBar(), Qt::Key_Down);
        QTRY_VERIFY(menu->isVisible());
        // The entry for fBattle is second in the menu, one Down below the first.
        if (name == "fBattle")
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    // Waits for the menu to close so that activation and focus are read after it has gone.
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(fMain->clientArea()->activeSubWindow(), form);
    QCOMPARE(QApplication::focusWidget(), grid);

    // The amount of attackers of the sheet's current row, or the catalogue row's attack.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // Home then Right puts the cursor on the current row's second column, where 42 is typed and
    // then committed with Return.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("42"));
    QCOMPARE(boxes, QStringList());
}

// Windows' own keys in a multiple-document window: Ctrl+F6 and Ctrl+Shift+F6 go to the next and
// the previous child window, as Ctrl+Tab and Ctrl+Shift+Tab do.
void ShellTest::windowsKeys() {
    start();
    showMain();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
    fMain->miUnit->trigger();
    fMain->miBattle->trigger();
    QCOMPARE(fMain->clientArea()->activeSubWindow(), fBattle);
    // Each switch must also move the keyboard focus into the newly active child.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(fMain->clientArea()->activeSubWindow(), fUnit);
    QVERIFY(fUnit->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fMain->clientArea()->activeSubWindow(), fBattle);
    QVERIFY(fBattle->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(boxes, QStringList());
}

// Checks that fBattle's show handler fills the sheet only once: the 20 written before all the
// re-showing below must still be there afterwards, along with the nine rows.
void ShellTest::showHandlerRunsOnce() {
    start();
    showMain();
    setAttackers(8, 20);

    // Everything that shows the window again.
    fBattle->showNormal();
    fBattle->showMinimized();
    fMain->miBattle->trigger();
    // close() leaves the form alive and minimized, as closeMinimizes checks, so it can be shown
    // again.
    fBattle->close();
    fBattle->showMaximized();
    fMain->miUnit->trigger();
    fMain->miBattle->trigger();
    fMain->hide();
    fMain->show();

    QCOMPARE(attackersOf(8), 20);
    QCOMPARE(fBattle->mdMain.recordCount(), 9);
}

// 15 rows: three starting states crossed with four ways of closing, plus three ways of closing
// next to a maximized, active fUnit.
void ShellTest::closeMinimizes_data() {
    QTest::addColumn<ClosedFrom>("state");
    QTest::addColumn<CloseBy>("how");
    const std::pair<const char*, ClosedFrom> states[] = {{"normal", ClosedFrom::Normal},
                                                         {"maximized", ClosedFrom::Maximized},
                                                         {"minimized", ClosedFrom::Minimized}};
    const std::pair<const char*, CloseBy> hows[] = {{"close button", CloseBy::CloseButton},
                                                    {"system menu", CloseBy::SystemMenu},
                                                    {"Ctrl+F4", CloseBy::CtrlF4},
                                                    {"Ctrl+W", CloseBy::CtrlW}};
    for (const auto& [stateText, state] : states)
        for (const auto& [howText, how] : hows)
            QTest::addRow("%s, %s", stateText, howText) << state << how;
    // The other child window maximized and active: the area would hand its state on.
    const std::pair<const char*, CloseBy> besideHows[] = {
        {"close button", CloseBy::CloseButton},
        {"system menu", CloseBy::SystemMenu},
        {"minimize command", CloseBy::MinimizeCommand}};
    for (const auto& [howText, how] : besideHows)
        QTest::addRow("beside a maximized child, %s", howText)
            << ClosedFrom::BesideMaximized << how;
}

// Checks that each way of closing fBattle minimizes it rather than destroying it, leaving the main
// window up and the sheet's data unchanged.
void ShellTest::closeMinimizes() {
    QFETCH(ClosedFrom, state);
    QFETCH(CloseBy, how);
    start();
    showMain();
    setAttackers(8, 20);
    // A QPointer becomes null if the form is deleted, which QVERIFY(form) below would catch.
    QPointer<TfBattle> form = fBattle;
    // fBattle is first brought up normal from the menu; the branches below then put it in the
    // row's state.
    fMain->miBattle->trigger();
    if (state == ClosedFrom::Maximized) {
        form->showMaximized();
    } else if (state == ClosedFrom::Minimized) {
        form->showMinimized();
    } else if (state == ClosedFrom::BesideMaximized) {
        // fUnit is opened and maximized last, so it is the active child while fBattle is closed
        // beside it.
        fMain->miUnit->trigger();
        fUnit->showMaximized();
        QCOMPARE(fMain->clientArea()->activeSubWindow(), fUnit);
    }

    if (how == CloseBy::CloseButton) {
        form->close();
    } else if (how == CloseBy::MinimizeCommand) {
        form->showMinimized();
    } else if (how == CloseBy::SystemMenu) {
        QAction* entry = nullptr;
        // Takes the system-menu entry whose shortcuts include Ctrl+F4; if several match, the last
        // one is used, and if none does the test fails.
        for (QAction* a : form->systemMenu()->actions())
            if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
                entry = a;
        QVERIFY(entry);
        entry->trigger();
    } else {
        // Activates the form and checks that focus is inside it, so the key reaches this child and
        // not a maximized sibling.
        fMain->clientArea()->setActiveSubWindow(form);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == form || form->isAncestorOf(focus)));
        QTest::keyClick(focus, how == CloseBy::CtrlF4 ? Qt::Key_F4 : Qt::Key_W,
                        Qt::ControlModifier);
    }

    QVERIFY(form);
    QVERIFY(form->isMinimized());
    QVERIFY(form->isVisible());
    QVERIFY(fMain->isVisible());
    QCOMPARE(attackersOf(8), 20);
    QCOMPARE(boxes, QStringList());
}

void ShellTest::closingMainWindowEndsRun_data() {
    QTest::addColumn<bool>("throughAction");
    QTest::newRow("close command") << false;
    QTest::newRow("aExit") << true;
}

// Checks that closing the main window, directly or through aExit, ends app->run() with status 0
// and leaves the children's states as they were.
void ShellTest::closingMainWindowEndsRun() {
    QFETCH(bool, throughAction);
    start();
    fMain->miBattle->trigger();
    bool timedOut = false;
    // A zero delay queues the close, so it fires only once app->run() below has started its event
    // loop.
    QTimer::singleShot(0, fMain, [&] {
        if (throughAction)
            fMain->aExit->trigger();
        else
            fMain->close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // After 10 seconds the watchdog ends the loop with status 1, so a run that never ends fails
    // instead of hanging; timedOut separates that case from a real status of 1.
    connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10000);

    const int status = app->run();

    QVERIFY(!timedOut);
    QCOMPARE(status, 0);
    // Not minimized on the way.
    QVERIFY(isNormal(fBattle));
    QVERIFY(fUnit->isMinimized());
    QCOMPARE(boxes, QStringList());
}

void ShellTest::freesLastCreatedFirst() {
    start();
    QStringList freed;
    for (QObject* o : std::initializer_list<QObject*>{fMain, mCommon, fUnit, fBattle}) {
        const QString name = o->objectName();
        // The name is copied when the connection is made; freed is captured by reference and
        // outlives the connections, since the objects are destroyed inside app.reset() below.
        connect(o, &QObject::destroyed, [&freed, name] { freed << name; });
    }

    // Destroying the application object must take every form with it, last created first.
    app.reset();

    QCOMPARE(freed, (QStringList{"fBattle", "fUnit", "mCommon", "fMain"}));
    // The global form pointers must all read null afterwards.
    QVERIFY(!fMain && !mCommon && !fUnit && !fBattle);
    QCOMPARE(boxes, QStringList());
}

// Builds the forms one at a time instead of through start(), so fUnit's table can be closed before
// fBattle is made and fBattle's show handler fails on it.
void ShellTest::showHandlerErrorReported() {
    app->setTitle(QStringLiteral("Brenmo"));
    app->createForm(fMain);
    app->createForm(fUnit);
    fUnit->mdMain.close();

    app->createForm(fBattle);

    // Exactly one box, carrying the application title as its prefix.
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.front().startsWith("Brenmo: "));
    // The window exists, as a minimized child, and works once the catalogue is back.
    QVERIFY(fBattle);
    QVERIFY(fBattle->isMinimized());
    QCOMPARE(fMain->clientArea()->subWindowList().size(), 2);
    // Reloads the catalogue into fUnit's table; the Reset click should then rebuild the sheet to
    // nine rows without raising another box.
    catalogue::loadBuiltInUnits(fUnit->mdMain);
    fBattle->btReset->click();
    QCOMPARE(fBattle->mdMain.recordCount(), 9);
    QCOMPARE(boxes.size(), 1);
}

void ShellTest::buttonsRunThroughGuard() {
    start();
    // Record ids of two sheet rows used below.
    enum { Kopeysh = 2, Gusar = 8 };
    setAttackers(Gusar, 20);
    fBattle->mdMain.moveTo(*fBattle->mdMain.rowOfRecId(Kopeysh));
    fBattle->mdMain.edit();
    fBattle->mdMainAMOUNT_D->setAsInteger(30);
    fBattle->mdMain.post();

    fBattle->btCalc->click();
    fBattle->mdMain.moveTo(*fBattle->mdMain.rowOfRecId(Gusar));
    // The rests are the amounts less the losses: 20 − 12 = 8 attackers left on Gusar, and 30 − 6 =
    // 24 defenders left on Kopeysh.
    QCOMPARE(fBattle->mdMainLOST_A->asInteger(), 12);
    QCOMPARE(fBattle->mdMainREST_A->asInteger(), 8);
    fBattle->mdMain.moveTo(*fBattle->mdMain.rowOfRecId(Kopeysh));
    QCOMPARE(fBattle->mdMainLOST_B->asInteger(), 6);
    QCOMPARE(fBattle->mdMainREST_D->asInteger(), 24);

    fBattle->btReset->click();
    // Reset put the attacker amount set above back to 0.
    QCOMPARE(attackersOf(Gusar), 0);
    QCOMPARE(boxes, QStringList());

    // A failing handler is reported, and the program goes on.
    fUnit->mdMain.close();
    fBattle->btCalc->click();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.front().startsWith("Brenmo: "));
}

int main(int argc, char** argv) {
    ShellTest test;
    return testsupport::runGuiTest(test, argc, argv,
                                   testsupport::ApplicationObject::MadeByTheSuite);
}

#include "ShellTest.moc"
