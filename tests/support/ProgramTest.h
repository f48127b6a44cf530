#pragma once

#include "support/GuiTest.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace application {
class Application;
}

namespace testsupport {

// The base of the suites that run the program itself. Before each test it makes a fresh
// application object, as a run of the program does; after each test it frees it again with
// everything it owns. Error boxes are recorded throughout instead of shown.
class ProgramTest : public QObject {
    Q_OBJECT
public:
    // How far each test's run has got when the test begins.
    enum class Start {
        ApplicationObject, // only the application object: the test creates what it needs
        MainWindowShown,   // the program's objects created, the main window shown and active
    };

protected:
    explicit ProgramTest(Start start);
    ~ProgramTest() override;

    // Creates the program's long-lived objects as a run does; the main window stays hidden.
    void start();
    // Shows the main window and waits until it is active.
    void showMain();

    std::unique_ptr<application::Application> app;
    BoxRecorder boxRecorder;
    // The current test's error boxes, as "caption: text".
    QStringList& boxes = boxRecorder.captioned;

protected slots:
    void init();
    void cleanup();

private:
    Start start_;
};

} // namespace testsupport
