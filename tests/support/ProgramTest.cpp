/*
 * Gives each test a new Application, built in init from the saved command line and destroyed in
 * cleanup. With MainWindowShown, init also creates the forms and shows the main window before the
 * test body runs.
 */
#include "ProgramTest.h"

#include "application/Application.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"

#include <QTest>

namespace testsupport {

ProgramTest::ProgramTest(Start start)
    : start_(start) {}

ProgramTest::~ProgramTest() = default;

void ProgramTest::start() {
    shell::createForms(*app);
}

void ProgramTest::showMain() {
    fMain->show();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
}

void ProgramTest::init() {
    boxRecorder.clear();
    app = std::make_unique<application::Application>(commandLine().argc, commandLine().argv);
    if (start_ == Start::MainWindowShown) {
        start();
        showMain();
    }
}

void ProgramTest::cleanup() {
    app.reset();
}

} // namespace testsupport
