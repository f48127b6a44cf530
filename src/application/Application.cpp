#include "Application.h"

#include <QApplication>
#include <QWidget>

namespace application {

namespace {
Application* current = nullptr;
} // namespace

Application::Application(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)) {
    current = this;
}

Application::~Application() {
    // The last created first: child windows before the data module before the main window.
    while (!owned_.empty()) {
        Owned owned = owned_.back();
        owned_.pop_back();
        owned.destroy(owned.object);
    }
    current = nullptr;
}

bool Application::exists() {
    return current != nullptr;
}

Application& Application::instance() {
    return *current;
}

void Application::adopt(Owned owned, QWidget* widget) {
    owned_.push_back(owned);
    if (widget && !mainForm_)
        mainForm_ = widget;
}

int Application::run() {
    if (mainForm_)
        mainForm_->show();
    return QApplication::exec();
}

} // namespace application
