// Starts the real program under an X server with what a start on a user's desktop may bring
// along: toolkit options on its command line, a window manager that frames its windows.

#include "Openbox.h"
#include "X11Client.h"

#include "support/UserFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

// One run of the real program, with its per-user folders in a private place.
class Run {
public:
    explicit Run(const QStringList& arguments = {}) {
        QProcessEnvironment env = folders_.environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(BRENMO_EXECUTABLE, arguments);
    }
    ~Run() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    bool started() { return process_.waitForStarted(); }

    // The program's main window, once it is mapped.
    std::optional<xcb_window_t> window(const X11Client& x) {
        return X11Client::waitFor([&] { return x.windowOfProcess(process_.processId()); },
                                  [&] { return process_.state() == QProcess::Running; }, 30000);
    }

    // Closes the main window as its close button does; whether the program then ended well.
    bool close(const X11Client& x, xcb_window_t window) {
        x.askToClose(window);
        return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    const testsupport::UserFolders folders_;
    QProcess process_;
};

// What the user sees of the main window, without a window manager.
struct Seen {
    QRect geometry;
    QString title;
    QByteArray image;
};

// Where the window's frame ends up: the same for half a second running.
QRect settledGeometry(const X11Client& x, xcb_window_t window) {
    QRect last = x.geometry(window);
    int same = 0;
    QElapsedTimer clock;
    clock.start();
    while (same < 5 && clock.elapsed() < 10000) {
        QThread::msleep(100);
        const QRect now = x.geometry(window);
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

} // namespace

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void commandLineChangesNothing_data();
    void commandLineChangesNothing();
    void centredUnderWindowManager();

private:
    std::optional<Seen> see(const QStringList& arguments);
    std::optional<Seen> plain_;
};

std::optional<Seen> StartTest::see(const QStringList& arguments) {
    X11Client x;
    if (!x.connected())
        return std::nullopt;
    Run run(arguments);
    if (!run.started())
        return std::nullopt;
    const auto window = run.window(x);
    if (!window)
        return std::nullopt;
    Seen seen{x.geometry(*window), x.title(*window), x.settledImage(*window)};
    if (!run.close(x, *window))
        return std::nullopt;
    return seen;
}

void StartTest::commandLineChangesNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("mirrored layout") << QStringList{"-reverse"};
    QTest::newRow("window geometry") << QStringList{"-qwindowgeometry", "500x400+10+10"};
    QTest::newRow("X11 geometry") << QStringList{"-geometry", "500x400+10+10"};
    QTest::newRow("window title") << QStringList{"-qwindowtitle", "Другое"};
    QTest::newRow("style") << QStringList{"-style", "Windows"};
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"};
}

void StartTest::commandLineChangesNothing() {
    QFETCH(QStringList, arguments);
    if (!plain_) {
        plain_ = see({});
        QVERIFY2(plain_, "the program without arguments did not show its window and end well");
        QCOMPARE(plain_->title, QStringLiteral("TEST"));
        QVERIFY(!plain_->image.isEmpty());
    }

    const std::optional<Seen> seen = see(arguments);

    QVERIFY2(seen, "no window shown, or the program did not end well");
    QCOMPARE(seen->title, plain_->title);
    QCOMPARE(seen->geometry, plain_->geometry);
    // Pixel for pixel the same: the menu on the left, the minimized child windows in their
    // corner, the same style.
    QVERIFY2(seen->image == plain_->image, "the window looks different");
}

void StartTest::centredUnderWindowManager() {
    X11Client x;
    QVERIFY2(x.connected(), "no X server: run under Xvfb");
    Openbox openbox;
    const QString failure = openbox.waitUntilManaging(x);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    x.watchTopLevels();

    Run run;
    QVERIFY(run.started());
    const auto window = run.window(x);
    QVERIFY2(window, "the main window did not appear");
    const xcb_window_t frame = x.topLevel(*window);
    QVERIFY2(frame != *window, "the window manager did not frame the window");

    // The outer frame is centred on the desktop, and never left of or above it.
    const QRect outer = settledGeometry(x, frame);
    const QSize desktop = x.screenSize();
    QCOMPARE(outer.left(), std::max(0, (desktop.width() - outer.width()) / 2));
    QCOMPARE(outer.top(), std::max(0, (desktop.height() - outer.height()) / 2));
    QCOMPARE(x.geometry(*window).width(), 984);
    // Shown there from the start: it did not jump once framed.
    const QList<QPoint> shownAt = x.positionsShown(frame);
    QStringList where;
    for (const QPoint& p : shownAt)
        where << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    QVERIFY2(shownAt == QList<QPoint>{outer.topLeft()}, qPrintable("shown at " + where.join(" ")));

    QVERIFY2(run.close(x, *window), "the program did not end well");
}

QTEST_GUILESS_MAIN(StartTest)

#include "StartTest.moc"
