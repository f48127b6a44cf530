// The texts Qt itself puts into the program's windows. CTest runs this once for a Russian desktop
// and once for the C locale (LANG=ru_RU.UTF-8, LANG=C.UTF-8).

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include "support/PrivateHome.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using application::Application;

namespace {

int appArgc = 0;
char** appArgv = nullptr;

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

class ToolkitTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void childWindowSystemMenu();
    void otherTextsAsBefore();

private:
    std::unique_ptr<Application> app;
    QStringList boxes;
};

void ToolkitTextsTest::init() {
    QVERIFY2(thisDesktop(), "run with LANG=ru_RU.UTF-8 or LANG=C.UTF-8, and without LC_ALL");
    boxes.clear();
    app = std::make_unique<Application>(appArgc, appArgv);
    application::ErrorBox::setPresenter(
        [this](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
    shell::createForms(*app);
}

void ToolkitTextsTest::cleanup() {
    application::ErrorBox::setPresenter({});
    app.reset();
}

void ToolkitTextsTest::childWindowSystemMenu() {
    for (TfSimple* form : {static_cast<TfSimple*>(fUnit), static_cast<TfSimple*>(fBattle)}) {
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
    // The program's own texts are Russian whatever the desktop.
    QCOMPARE(fMain->windowTitle(), QStringLiteral("TEST"));
    QCOMPARE(fMain->miProgram->title(), QStringLiteral("Вся фигня"));
    QCOMPARE(fMain->miUnit->text(), QStringLiteral("Типы юнитов"));
    QCOMPARE(fMain->miBattle->text(), QStringLiteral("Калькулятор битв"));
    QCOMPARE(fUnit->windowTitle(), QStringLiteral("Типы юнитов"));
    QCOMPARE(fBattle->windowTitle(), QStringLiteral("Калькулятор мочилова"));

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
    appArgc = argc;
    appArgv = argv;
    ToolkitTextsTest test;
    return runWithPrivateHome(test, argc, argv);
}

#include "ToolkitTextsTest.moc"
