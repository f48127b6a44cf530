#pragma once

class QCoreApplication;

namespace application {

// Makes the texts that stand for the desktop's own speak the desktop's language: the system menu
// of a child window and the tooltips of its title bar buttons, which on the desktop the program
// was made for come from the system. Qt's translation for the desktop's language is used for
// these alone; the program's own texts are Russian whatever the desktop, and the grid with its
// dialogs speaks English, as the component it stands for does.
void installToolkitTexts(QCoreApplication& app);

} // namespace application
