#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(BRENMO_HAVE_XCB) && QT_CONFIG(xcb)
#define BRENMO_X11_FRAME
#endif

#ifdef BRENMO_X11_FRAME
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace shell {

#ifdef BRENMO_X11_FRAME

namespace {

// A window manager answers within milliseconds, but on a busy machine it may not be scheduled for
// a good while: openbox has been seen to take more than a second beside two builds on two cores.
// Waiting costs start-up time only when it is that slow; giving up costs a visible jump of the
// window once it is framed.
constexpr int answerWaitMs = 3000;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

class X11 {
public:
    explicit X11(const QWidget& window) {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection() || !window.testAttribute(Qt::WA_WState_Created))
            return;
        connection_ = x11->connection();
        window_ = static_cast<xcb_window_t>(window.winId());
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
        if (!geometry)
            connection_ = nullptr;
        else
            root_ = geometry->root;
    }

    bool usable() const { return connection_ != nullptr; }

    xcb_atom_t atom(const char* name) const {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // A running window manager that follows the hints names a window of its own on the root
    // window, which names itself back. The root's other properties outlive the manager.
    bool managerRunning() const {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        if (check == XCB_ATOM_NONE)
            return false;
        const auto own = windowProperty(root_, check);
        return own && windowProperty(*own, check) == own;
    }

    bool managerSupports(const char* name) const {
        const xcb_atom_t wanted = atom(name);
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        if (wanted == XCB_ATOM_NONE || supported == XCB_ATOM_NONE)
            return false;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root_, supported, XCB_ATOM_ATOM, 0, 4096),
            nullptr));
        if (!reply || reply->format != 32)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + std::max(count, 0), wanted) != atoms + std::max(count, 0);
    }

    void requestFrameExtents(xcb_atom_t request) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = request;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    std::optional<QMargins> frameExtents(xcb_atom_t extents) const {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return std::nullopt;
        std::uint32_t v[4];
        std::memcpy(v, xcb_get_property_value(reply.get()), sizeof v);
        // A frame wider than any screen is no answer worth believing.
        constexpr std::uint32_t limit = 1u << 15;
        if (std::any_of(std::begin(v), std::end(v), [](std::uint32_t x) { return x >= limit; }))
            return std::nullopt;
        // Left, right, top, bottom.
        return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                        static_cast<int>(v[3]));
    }

private:
    std::optional<xcb_window_t> windowProperty(xcb_window_t on, xcb_atom_t property) const {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, on, property, XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        xcb_window_t value;
        std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
        return value;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

} // namespace

std::optional<QMargins> expectedFrameMargins(const QWidget& window) {
    const X11 x(window);
    if (!x.usable() || !x.managerRunning() || !x.managerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    x.requestFrameExtents(x.atom("_NET_REQUEST_FRAME_EXTENTS"));
    // The answer is a property the manager sets on the window; Qt reads the window's events, so
    // the property is asked for until it is there.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (auto margins = x.frameExtents(extents))
            return margins;
        if (waited.elapsed() >= answerWaitMs)
            return std::nullopt;
        QThread::usleep(500);
    }
}

#else

std::optional<QMargins> expectedFrameMargins(const QWidget&) {
    return std::nullopt;
}

#endif

} // namespace shell
