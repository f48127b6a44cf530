/*
 * Prepares the environment that the Qt Test suites run in. runGuiTest makes private user folders
 * and saves argc and argv in commandLine(). It can also make one application object for the whole
 * run before handing over to qExec. BoxRecorder swaps the error box presenter for a lambda that
 * appends to its two lists.
 */
#include "GuiTest.h"

#include "UserFolders.h"

#include "application/Application.h"
#include "application/ErrorBox.h"

#include <QTest>

#include <optional>

namespace testsupport {

CommandLine& commandLine() {
    static CommandLine line;
    return line;
}

int runGuiTest(QObject& test, int argc, char** argv, ApplicationObject application) {
    const UserFolders folders;
    if (!folders.valid())
        return 1;
    folders.useInThisProcess();
    commandLine() = {argc, argv};
    // The application object is declared after the folders, so it is destroyed before them, and
    // only once qExec has returned.
    std::optional<application::Application> app;
    if (application == ApplicationObject::OneForTheRun)
        app.emplace(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

BoxRecorder::BoxRecorder() {
    application::ErrorBox::setPresenter([this](const QString& caption, const QString& text) {
        texts << text;
        captioned << caption + QStringLiteral(": ") + text;
    });
}

BoxRecorder::~BoxRecorder() {
    // The presenter lambda captures this, so it is replaced with an empty presenter before the
    // recorder goes.
    application::ErrorBox::setPresenter({});
}

void BoxRecorder::clear() {
    texts.clear();
    captioned.clear();
}

} // namespace testsupport
