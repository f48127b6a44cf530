#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace testsupport {

// The test program's command line, for the application objects a suite makes itself.
struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
};
CommandLine& commandLine();

// Where a suite's application object comes from.
enum class ApplicationObject {
    OneForTheRun,   // made before the first test and freed after the last
    MadeByTheSuite, // the suite makes its own from commandLine(), as a run of the program does
};

// Runs a Qt Test object with the user's folders pointed at a temporary one: the program's data
// module prepares a folder in the user's configuration folder, which must not be the real one.
int runGuiTest(QObject& test, int argc, char** argv, ApplicationObject application);

// Records every error box shown while it lives instead of running it modally, and shows the
// real box again once it is gone.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    void clear();

    QStringList texts;     // each box's text
    QStringList captioned; // each box as "caption: text"
};

} // namespace testsupport
