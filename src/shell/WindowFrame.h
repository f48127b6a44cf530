#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace shell {

// The frame a window manager draws round a top-level window is its own: Qt learns its size only
// once the window is shown and framed, too late to place the window by its outer edge without a
// visible jump. This asks the window system directly. It answers nothing where it cannot tell
// (no window manager, or one that does not say, or a platform other than X11); the caller then
// goes by what Qt knows.

// The frame `window` (created, not yet shown) will get. Under X11 a window manager that follows
// the Extended Window Manager Hints tells it on request; this waits a little for the answer.
std::optional<QMargins> expectedFrameMargins(const QWidget& window);

} // namespace shell
