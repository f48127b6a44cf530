#pragma once

namespace application {
class Application;
}

namespace shell {

// Gives the application its title and creates the four objects that live for the whole run, in
// their fixed order: fMain, mCommon, fUnit, fBattle. The main window stays hidden; run() shows it.
void createForms(application::Application& app);

} // namespace shell
