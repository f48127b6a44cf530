#include "GuiTest.h"

#include "application/Application.h"
#include "application/ErrorBox.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace testsupport {

CommandLine& commandLine() {
    static CommandLine line;
    return line;
}

int runGuiTest(QObject& test, int argc, char** argv, ApplicationObject application) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toLocal8Bit());
    commandLine() = {argc, argv};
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
    application::ErrorBox::setPresenter({});
}

void BoxRecorder::clear() {
    texts.clear();
    captioned.clear();
}

} // namespace testsupport
