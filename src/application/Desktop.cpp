#include "Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace application {

bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QWidget* ownerWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // On Wayland a window is active only while the compositor says so: a box opened while it
    // says nothing must still be transient for the window it belongs to.
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            return top;
    return nullptr;
}

} // namespace application
