// The windows in this process on X11 under a real window manager (openbox), where fonts, frames
// and the order in which things happen are the desktop's rather than the offscreen platform's.

#include "Openbox.h"
#include "X11Client.h"

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include "support/PrivateHome.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QTest>

#include <memory>

using application::Application;

namespace {

int appArgc = 0;
char** appArgv = nullptr;

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void restoredChildIsCentred_data();
    void restoredChildIsCentred();

private:
    std::unique_ptr<X11Client> x;
    std::unique_ptr<Openbox> openbox;
};

void WindowManagerTest::initTestCase() {
    x = std::make_unique<X11Client>();
    QVERIFY2(x->connected(), "no X server: run under Xvfb");
    openbox = std::make_unique<Openbox>();
    const QString failure = openbox->waitUntilManaging(*x);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void WindowManagerTest::cleanupTestCase() {
    openbox.reset();
    x.reset();
}

void WindowManagerTest::restoredChildIsCentred_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("unit types") << "fUnit";
    QTest::newRow("battle") << "fBattle";
}

void WindowManagerTest::restoredChildIsCentred() {
    QFETCH(QString, name);
    Application app(appArgc, appArgv);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QStringList boxes;
    application::ErrorBox::setPresenter(
        [&](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
    shell::createForms(app);
    fMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fMain));
    TfSimple* form = name == "fUnit" ? static_cast<TfSimple*>(fUnit) : fBattle;

    // What its own restore button does, the first time.
    form->showNormal();
    QApplication::processEvents();

    // Its outer frame, title bar included, centred in the client area as the area is.
    const QSize area = fMain->clientArea()->viewport()->size();
    QCOMPARE(area, TfMain::clientSize);
    const QRect outer = form->frameGeometry();
    QVERIFY(outer.height() > form->client()->height());
    QCOMPARE(outer.left(), (area.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), (area.height() - outer.height()) / 2);
    application::ErrorBox::setPresenter({});
    QCOMPARE(boxes, QStringList());
}

int main(int argc, char** argv) {
    appArgc = argc;
    appArgv = argv;
    WindowManagerTest test;
    return runWithPrivateHome(test, argc, argv);
}

#include "WindowManagerTest.moc"
