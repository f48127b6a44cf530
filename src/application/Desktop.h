#pragma once

class QWidget;

namespace application {

// Whether the desktop places the program's windows itself, wherever the program asks: on Wayland
// a program cannot place a window of its own, only a popup relative to its parent window.
bool compositorPlacesWindows();

// The window a box or a dialog opened now belongs to: the active window, else the window that
// has the keyboard, else the program's first visible window. Null when there is none.
QWidget* ownerWindow();

} // namespace application
