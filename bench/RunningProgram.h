#pragma once

#include "support/UserFolders.h"

#include <QStringList>

#include <memory>

class QAction;
class TfMain;

namespace application {
class Application;
}

namespace bench {

// The whole program as a run starts it, in private user folders, with its error boxes recorded
// instead of shown, and one of its child windows opened through the main menu: what a benchmark
// of a window measures against.
class RunningProgram {
public:
    RunningProgram(int& argc, char** argv);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Shows the main window and triggers its menu command; false, with a line on standard error,
    // if the folders could not be made or the window is never shown.
    bool open(QAction* TfMain::*command);

    // The error boxes so far, their texts in order.
    const QStringList& boxes() const { return boxes_; }

private:
    testsupport::UserFolders folders_;
    std::unique_ptr<application::Application> app_;
    QStringList boxes_;
};

} // namespace bench
