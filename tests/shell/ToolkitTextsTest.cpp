// The texts Qt itself puts into the program's windows. CTest runs this once for a Russian desktop
// and once for the C locale (LANG=ru_RU.UTF-8, LANG=C.UTF-8).

#include "support/ProgramParts.h"
#include "support/ProgramTest.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

struct Desktop {
    QByteArray lang;
    // A child window's system menu as the platform words it in that language; the empty entry is
    // the separator.
    QStringList systemMenu;
};

const Desktop desktops[] = {
    {"ru_RU.UTF-8",
     {"&Восстановить", "&Переместить", "&Размер", "&Свернуть", "Р&аспахнуть", "", "&Закрыть"}},
    {"C.UTF-8", {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "", "&Close"}},
};

const Desktop* thisDesktop() {
    for (const Desktop& d : desktops)
        if (d.lang == qgetenv("LANG"))
            return &d;
    return nullptr;
}

QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* a : actions)
        result << a->text();
    return result;
}

} // namespace

class ToolkitTextsTest : public ProgramTest {
    Q_OBJECT

public:
    ToolkitTextsTest()
        : ProgramTest(Start::ApplicationObject) {}

private slots:
    void childWindowSystemMenu();
    void otherTextsAsBefore();

private:
    void startOnThisDesktop();
};

// The program's objects created as a run creates them, the main window hidden.
void ToolkitTextsTest::startOnThisDesktop() {
    QVERIFY2(thisDesktop(), "run with LANG=ru_RU.UTF-8 or LANG=C.UTF-8, and without LC_ALL");
    start();
}

void ToolkitTextsTest::childWindowSystemMenu() {
    startOnThisDesktop();
    for (const char* name : {"fUnit", "fBattle"}) {
        QMdiSubWindow* form = childWindow(QString::fromLatin1(name));
        const QList<QAction*> entries = form->systemMenu()->actions();
        QCOMPARE(texts(entries), thisDesktop()->systemMenu);
        // No "Stay on Top": nothing in the menu can be checked.
        for (const QAction* entry : entries)
            QVERIFY2(!entry->isCheckable(), qPrintable(entry->text()));
        // The close entry keeps its keys.
        QVERIFY(entries.last()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4)));
    }
    QCOMPARE(boxes, QStringList());
}

void ToolkitTextsTest::otherTextsAsBefore() {
    startOnThisDesktop();
    // The program's own texts are Russian whatever the desktop.
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("TEST"));
    QCOMPARE(part<QMenu>(QStringLiteral("miProgram"))->title(), QStringLiteral("Вся фигня"));
    QCOMPARE(part<QAction>(QStringLiteral("miUnit"))->text(), QStringLiteral("Типы юнитов"));
    QCOMPARE(part<QAction>(QStringLiteral("miBattle"))->text(), QStringLiteral("Калькулятор битв"));
    QCOMPARE(childWindow(QStringLiteral("fUnit"))->windowTitle(), QStringLiteral("Типы юнитов"));
    QCOMPARE(childWindow(QStringLiteral("fBattle"))->windowTitle(),
             QStringLiteral("Калькулятор мочилова"));

    // What Qt gives the grid, its cell editors and its dialogs stays English, as the grid's own
    // texts are.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    QLineEdit editor;
    std::unique_ptr<QMenu> editing(editor.createStandardContextMenu());
    QStringList entries = texts(editing->actions()).mid(0, 2);
    for (QString& entry : entries)
        entry = entry.section(QLatin1Char('\t'), 0, 0); // without the key
    QCOMPARE(entries, (QStringList{"&Undo", "&Redo"}));
}

int main(int argc, char** argv) {
    ToolkitTextsTest test;
    return runGuiTest(test, argc, argv, ApplicationObject::MadeByTheSuite);
}

#include "ToolkitTextsTest.moc"
