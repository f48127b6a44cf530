// Starts the real program under an X server, as a user would, and closes it as a user would.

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

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

// Just enough of an X client to find a top-level window by its title and ask it to close.
class XClient {
public:
    XClient()
        : connection_(xcb_connect(nullptr, &screenNumber_)) {}
    ~XClient() { xcb_disconnect(connection_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_screen_t* screen() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber_ && it.rem; ++i)
            xcb_screen_next(&it);
        return it.data;
    }

    xcb_atom_t atom(const char* name) const {
        auto r = reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // A mapped top-level window whose title is `title`.
    std::optional<xcb_window_t> findWindow(const QString& title) const {
        auto tree = reply(xcb_query_tree_reply(
            connection_, xcb_query_tree(connection_, screen()->root), nullptr));
        if (!tree)
            return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = reply(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                titleOf(children[i]) == title)
                return children[i];
        }
        return std::nullopt;
    }

    QRect geometry(xcb_window_t window) const {
        auto g = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
    }

    // What a window manager sends when the user clicks the window's close button.
    void askToClose(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    QString titleOf(xcb_window_t window) const {
        auto p = reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"),
                                                    atom("UTF8_STRING"), 0, 256),
                                   nullptr));
        if (!p)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(p.get())),
                                 xcb_get_property_value_length(p.get()));
    }

    int screenNumber_ = 0;
    xcb_connection_t* connection_;
};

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
    XClient x;
    QVERIFY2(x.connected(), "no X server: run under Xvfb");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString home = root.filePath("home");
    const QString config = home + "/.config";
    const QString runtime = root.filePath("runtime");
    // The usual per-user folders exist, so that the data folder has a parent wherever it goes.
    for (const QString& dir : {config, home + "/.local/share", home + "/.cache", runtime})
        QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner));
    const QSet<QString> before = pathsUnder(home);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_RUNTIME_DIR", runtime);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(variable);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A desktop session has its bus. Without one, libdbus would start a bus for the display and
    // note its address under ~/.dbus.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QProcess brenmo;
    brenmo.setProcessEnvironment(env);
    brenmo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brenmo.start(BRENMO_EXECUTABLE, {});
    QVERIFY2(brenmo.waitForStarted(), qPrintable(brenmo.errorString()));

    std::optional<xcb_window_t> window;
    QElapsedTimer clock;
    clock.start();
    while (!window && clock.elapsed() < 30000 && brenmo.state() == QProcess::Running) {
        QThread::msleep(50);
        window = x.findWindow("TEST");
    }
    QVERIFY2(window, "the window TEST did not appear");

    // No window manager: the window is where the program put it, centred on the screen.
    const QRect frame = x.geometry(*window);
    const xcb_screen_t* screen = x.screen();
    QCOMPARE(frame.width(), 984);
    QCOMPARE(frame.left(), (screen->width_in_pixels - frame.width()) / 2);
    QCOMPARE(frame.top(), (screen->height_in_pixels - frame.height()) / 2);

    x.askToClose(*window);
    QVERIFY2(brenmo.waitForFinished(30000), "the program did not end");
    QCOMPARE(brenmo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(brenmo.exitCode(), 0);

    // Nothing written but the data folder, and that left empty.
    const QSet<QString> written = pathsUnder(home) - before;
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
