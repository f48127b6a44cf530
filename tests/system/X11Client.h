#pragma once

// Just enough of an X client to look at a program's windows as the X server has them: where they
// are, what they show, what their frame is, and how they got there.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

class X11Client {
public:
    template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
    template <typename T> static Reply<T> reply(T* r) { return Reply<T>(r, &std::free); }

    X11Client()
        : connection_(xcb_connect(nullptr, &screenNumber_)) {}
    ~X11Client() { xcb_disconnect(connection_); }
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_screen_t* screen() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber_ && it.rem; ++i)
            xcb_screen_next(&it);
        return it.data;
    }
    xcb_window_t root() const { return screen()->root; }
    QSize screenSize() const { return {screen()->width_in_pixels, screen()->height_in_pixels}; }

    xcb_atom_t atom(const char* name) const {
        auto r = reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::optional<std::uint32_t> cardinal(xcb_window_t window, const char* name,
                                          xcb_atom_t type = XCB_ATOM_CARDINAL) const {
        auto p = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(name), type, 0, 1),
            nullptr));
        if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) != 4)
            return std::nullopt;
        std::uint32_t value;
        std::memcpy(&value, xcb_get_property_value(p.get()), sizeof value);
        return value;
    }

    QString title(xcb_window_t window) const {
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

    // A running window manager that follows the Extended Window Manager Hints.
    bool windowManagerRunning() const {
        const auto own = cardinal(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        return own && cardinal(*own, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) == own;
    }

    // A viewable window anywhere in the tree (a window manager nests its clients in frames)
    // for which `accept` holds.
    std::optional<xcb_window_t> findWindow(const std::function<bool(xcb_window_t)>& accept,
                                           xcb_window_t under = XCB_WINDOW_NONE) const {
        if (under == XCB_WINDOW_NONE)
            under = root();
        auto tree =
            reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, under), nullptr));
        if (!tree)
            return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = reply(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            if (accept(children[i]))
                return children[i];
            if (auto found = findWindow(accept, children[i]))
                return found;
        }
        return std::nullopt;
    }

    // The viewable top-level window of a process, as Qt marks its windows.
    std::optional<xcb_window_t> windowOfProcess(qint64 pid) const {
        return findWindow([&](xcb_window_t w) { return cardinal(w, "_NET_WM_PID") == pid; });
    }

    // Waits for `find` to give a window, for at most `ms` milliseconds or while `alive` holds.
    static std::optional<xcb_window_t>
    waitFor(const std::function<std::optional<xcb_window_t>()>& find,
            const std::function<bool()>& alive, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && alive()) {
            if (auto window = find())
                return window;
            QThread::msleep(50);
        }
        return std::nullopt;
    }

    // The window's outer rectangle, border included, in its parent's coordinates.
    QRect geometry(xcb_window_t window) const {
        auto g = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!g)
            return {};
        return {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
    }

    // The child of the root window that holds `window`: a window manager's frame, or the window
    // itself where nothing framed it.
    xcb_window_t topLevel(xcb_window_t window) const {
        for (;;) {
            auto tree = reply(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
            if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
                return window;
            window = tree->parent;
        }
    }

    // The window's contents as the server has them, pixel for pixel.
    QByteArray image(xcb_window_t window) const {
        const QRect g = geometry(window);
        auto i =
            reply(xcb_get_image_reply(connection_,
                                      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                    0, 0, static_cast<std::uint16_t>(g.width()),
                                                    static_cast<std::uint16_t>(g.height()), ~0u),
                                      nullptr));
        if (!i)
            return {};
        return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(i.get())),
                          xcb_get_image_data_length(i.get()));
    }

    // The window's contents once painting has settled: the same twice in a row.
    QByteArray settledImage(xcb_window_t window, int ms = 10000) const {
        QByteArray last = image(window);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QThread::msleep(200);
            QByteArray now = image(window);
            if (!now.isEmpty() && now == last)
                return now;
            last = now;
        }
        return {};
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

    // From now on, notes where each top-level window is while it is mapped.
    void watchTopLevels() {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    // Every position `window`, a child of the root window, was shown at since watchTopLevels().
    QList<QPoint> positionsShown(xcb_window_t window) {
        readEvents();
        return watched_.value(window).shownAt;
    }

private:
    struct Watched {
        QPoint position;
        bool mapped = false;
        QList<QPoint> shownAt;
    };

    void readEvents() {
        while (auto* raw = xcb_poll_for_event(connection_)) {
            auto event = reply(raw);
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                watched_[e->window].position = QPoint(e->x, e->y);
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
                Watched& w = watched_[e->window];
                w.position = QPoint(e->x, e->y);
                if (w.mapped && w.shownAt.last() != w.position)
                    w.shownAt << w.position;
                break;
            }
            case XCB_MAP_NOTIFY: {
                auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                Watched& w = watched_[e->window];
                w.mapped = true;
                w.shownAt << w.position;
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event.get());
                watched_[e->window].mapped = false;
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event.get());
                if (e->parent == root())
                    watched_[e->window].position = QPoint(e->x, e->y);
                break;
            }
            default:
                break;
            }
        }
    }

    int screenNumber_ = 0;
    xcb_connection_t* connection_;
    QHash<xcb_window_t, Watched> watched_;
};
