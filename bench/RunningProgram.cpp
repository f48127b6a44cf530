/*
 * Starts the whole program for a benchmark: the constructor points the process at private user
 * folders, then makes the application object and records error box texts instead of showing them;
 * open makes the forms, shows the main window, triggers one menu command and waits until the
 * window is exposed.
 */
#include "RunningProgram.h"

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include <QAction>
#include <QTest>

#include <cstdio>

namespace bench {

RunningProgram::RunningProgram(int& argc, char** argv) {
    // The folders first: the application object reads where they are as it is made.
    if (folders_.valid())
        folders_.useInThisProcess();
    app_ = std::make_unique<application::Application>(argc, argv);
    application::ErrorBox::setPresenter(
        [this](const QString&, const QString& text) { boxes_ << text; });
}

RunningProgram::~RunningProgram() {
    // The recording presenter captures this, so it must not outlive the object.
    application::ErrorBox::setPresenter({});
}

bool RunningProgram::open(QAction* TfMain::*command) {
    if (!folders_.valid()) {
        std::fprintf(stderr, "cannot make the private user folders\n");
        return false;
    }
    shell::createForms(*app_);
    fMain->show();
    (fMain->*command)->trigger();
    if (!QTest::qWaitForWindowExposed(fMain)) {
        std::fprintf(stderr, "the main window was never shown\n");
        return false;
    }
    return true;
}

} // namespace bench
