// Starts the real program under an X server, as a user would, and closes it as a user would.

#include "X11Client.h"

#include "support/UserFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

// Lists every entry below root at any depth as a full path, hidden and system entries included, so
// two snapshots can be subtracted to find what appeared in between.
QSet<QString> pathsUnder(const QString& root) {
    QSet<QString> paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.insert(it.next());
    return paths;
}

} // namespace

class SystemTest : public QObject {
    Q_OBJECT

private slots:
    void startsAndEndsWhenUserClosesMainWindow();
};

void SystemTest::startsAndEndsWhenUserClosesMainWindow() {
    X11Client x;
    QVERIFY2(x.connected(), "no X server: run under Xvfb");

    const testsupport::UserFolders folders;
    QVERIFY(folders.valid());
    const QString home = folders.home();
    // Taken before the program starts, so entries the private folders already hold are not counted
    // as written by it.
    const QSet<QString> before = pathsUnder(home);

    QProcessEnvironment env = folders.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess brenmo;
    brenmo.setProcessEnvironment(env);
    brenmo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brenmo.start(BRENMO_EXECUTABLE, {});
    QVERIFY2(brenmo.waitForStarted(), qPrintable(brenmo.errorString()));

    std::optional<xcb_window_t> window;
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms for up to 30 s, and stops early if the program exits without showing the
    // window.
    while (!window && clock.elapsed() < 30000 && brenmo.state() == QProcess::Running) {
        QThread::msleep(50);
        window = x.findWindow([&](xcb_window_t w) { return x.title(w) == QStringLiteral("TEST"); });
    }
    QVERIFY2(window, "the window TEST did not appear");

    // No window manager: the window is where the program put it, centred on the screen.
    const QRect frame = x.geometry(*window);
    const xcb_screen_t* screen = x.screen();
    QCOMPARE(frame.width(), 984);
    // Integer division: a 1024-pixel-wide screen gives (1024 - 984) / 2 = 20, and a 1025-pixel one
    // also gives 20.
    QCOMPARE(frame.left(), (screen->width_in_pixels - frame.width()) / 2);
    QCOMPARE(frame.top(), (screen->height_in_pixels - frame.height()) / 2);

    // Sends WM_DELETE_WINDOW as a close button would, so the program must end by its own close
    // path to exit 0.
    x.askToClose(*window);
    QVERIFY2(brenmo.waitForFinished(30000), "the program did not end");
    QCOMPARE(brenmo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(brenmo.exitCode(), 0);

    // Nothing written but the data folder, and that left empty.
    const QSet<QString> written = pathsUnder(home) - before;
    // A data folder holding anything would add its contents as extra paths, so more than one new
    // path fails here.
    QVERIFY2(written.size() <= 1, qPrintable(QStringList(written.values()).join(", ")));
    for (const QString& path : written) {
        const QFileInfo info(path);
        QVERIFY2(info.isDir() && info.fileName() == "Brenmo", qPrintable(path));
        QVERIFY2(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
                 qPrintable(path));
    }
}

QTEST_GUILESS_MAIN(SystemTest)

#include "SystemTest.moc"
