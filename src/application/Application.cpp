#include "Application.h"

#include "ToolkitTexts.h"
#include "VisibleFocusStyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace application {

namespace {

Application* current = nullptr;

constexpr int formFontPixels = 11;

QFont makeFormFont() {
    QFont font;
#ifdef Q_OS_WIN
    font.setFamilies({QStringLiteral("Tahoma")});
#else
    // Debian's fonts-wine ships a Tahoma with Cyrillic outside fontconfig's folders; without it
    // fontconfig would quietly substitute whatever it likes for the name.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    QStringList families;
    if (QFileInfo::exists(tahoma)) {
        const int id = QFontDatabase::addApplicationFont(tahoma);
        if (id >= 0)
            families = QFontDatabase::applicationFontFamilies(id);
    }
    if (families.isEmpty())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else
        font.setFamilies({families.front()});
#endif
    font.setPixelSize(formFontPixels);
    return font;
}

// The state the program was asked to start its main window in.
Qt::WindowStates startRequest() {
#ifdef Q_OS_WIN
    // A shortcut's "Run: maximized / minimized", or the caller's request, arrives in the
    // process start-up information.
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
        switch (info.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return Qt::WindowMaximized;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            return Qt::WindowMinimized;
        default:
            break;
        }
    }
#endif
    // Elsewhere the window manager decides how a newly mapped window comes up.
    return Qt::WindowNoState;
}

} // namespace

Application::Application(int& argc, char** argv)
    : programName_(argc > 0 && argv && argv[0] ? argv[0] : "brenmo")
    , qtArgv_{programName_.data(), nullptr}
    , qt_(std::make_unique<QApplication>(qtArgc_, qtArgv_))
    , formFont_(makeFormFont()) {
    // Before any window exists: Qt's texts are read as the windows are built.
    installToolkitTexts(*qt_);
    QApplication::setStyle(new VisibleFocusStyle);
    current = this;
}

Application::~Application() {
    // The last created first: child windows before the data module before the main window. A
    // global never reaches an object that is being freed.
    while (!owned_.empty()) {
        Owned owned = owned_.back();
        owned_.pop_back();
        owned.clear(owned.reference);
        owned.destroy(owned.object);
    }
    mainForm_ = nullptr;
    current = nullptr;
}

bool Application::exists() {
    return current != nullptr;
}

Application& Application::instance() {
    return *current;
}

void Application::adopt(Owned owned, QWidget* widget) noexcept {
    owned_.push_back(owned);
    if (widget && !mainForm_)
        mainForm_ = widget;
}

int Application::run() {
    if (mainForm_) {
        mainForm_->setWindowState(startRequest());
        mainForm_->show();
    }
    return QApplication::exec();
}

} // namespace application
