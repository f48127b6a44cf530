// The windows in this process on X11 under a real window manager (openbox), where fonts, frames
// and the order in which things happen are the desktop's rather than the offscreen platform's.

#include "Openbox.h"
#include "X11Client.h"

#include "shell/ufMain.h"

#include "support/ProgramParts.h"
#include "support/ProgramTest.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace testsupport;

class WindowManagerTest : public ProgramTest {
    Q_OBJECT

public:
    WindowManagerTest()
        : ProgramTest(Start::ApplicationObject) {}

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
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    start();
    QWidget* main = mainWindow();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QMdiSubWindow* form = childWindow(name);

    // What its own restore button does, the first time.
    form->showNormal();
    QApplication::processEvents();

    // Its outer frame, title bar included, centred in the client area as the area is.
    const QSize area = part<QMdiArea>(QStringLiteral("ClientArea"))->viewport()->size();
    QCOMPARE(area, TfMain::clientSize);
    const QRect outer = form->frameGeometry();
    QVERIFY(outer.height() > form->widget()->height());
    QCOMPARE(outer.left(), (area.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), (area.height() - outer.height()) / 2);
    QCOMPARE(boxes, QStringList());
}

int main(int argc, char** argv) {
    WindowManagerTest test;
    return runGuiTest(test, argc, argv, ApplicationObject::MadeByTheSuite);
}

#include "WindowManagerTest.moc"
