#include "application/Application.h"
#include "application/Guard.h"
#include "shell/StartSequence.h"

#include <cstdlib>

int main(int argc, char** argv) {
    application::Application app(argc, argv);
    try {
        shell::createForms(app);
    } catch (...) {
        // A window that could not be built leaves nothing to run.
        application::reportCurrentException();
        return EXIT_FAILURE;
    }
    return app.run();
}
