#include "StartSequence.h"

#include "application/Application.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "grid/accessible/AccessibleFactory.h"
#include "ufMain.h"
#include "umCommon.h"

namespace shell {

void createForms(application::Application& app) {
    // What screen readers meet in the grids, before any grid is made.
    grid::installGridAccessibles();
    // The data module names the data folder and the settings file after the title.
    app.setTitle(QStringLiteral("Brenmo"));
    // First: the child windows are made inside its frame, and the first window created is the
    // one whose closing ends the run.
    app.createForm(fMain);
    app.createForm(mCommon, [](TmCommon& module) {
        fMain->alMain->setImages(module.ilCommon);
        fMain->mmMain->setImages(module.ilCommon);
    });
    app.createForm(fUnit);
    // After fUnit: its show handler, run during its creation, builds the sheet from fUnit's
    // catalogue.
    app.createForm(fBattle);
}

} // namespace shell
