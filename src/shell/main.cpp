#include "application/Application.h"
#include "application/Guard.h"
#include "shell/StartSequence.h"

#include <QApplication>
#include <QIcon>
#include <QString>

#include <cstdlib>

namespace {

// The drawing in every size compiled in, so that the window manager and the task bar pick a sharp
// one at any screen density.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1/brenmo.png").arg(size));
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    application::Application app(argc, argv);
    // The name of the launcher entry, by which a Wayland desktop ties the windows to it.
    QApplication::setDesktopFileName(QStringLiteral("org.brenmo.brenmo"));
    // Before the first window is made: child windows, which have no icon of their own, show the
    // application's instead of the toolkit's logo.
    QApplication::setWindowIcon(programIcon());
    try {
        shell::createForms(app);
    } catch (...) {
        // A window that could not be built leaves nothing to run.
        application::reportCurrentException();
        return EXIT_FAILURE;
    }
    return app.run();
}
