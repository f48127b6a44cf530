#include "Application.h"

#include "ToolkitTexts.h"
#include "VisibleFocusStyle.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace application {

namespace {

Application* current = nullptr;

constexpr int formFontPixels = 11;

QFont makeFormFont() {
    QFont font;
    const QStringList families = platform::tahomaFamilies();
    if (families.isEmpty())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else
        font.setFamilies(families);
    font.setPixelSize(formFontPixels);
    font.setHintingPreference(platform::fontHinting());
    return font;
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
        mainForm_->setWindowState(platform::startRequest());
        mainForm_->show();
    }
    return QApplication::exec();
}

} // namespace application
