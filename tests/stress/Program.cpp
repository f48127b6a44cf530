/*
 * Finds the program's parts by object name once, at the start of a run, so the checks and actions
 * can reach the windows, menus, buttons, grids and tables. The other methods map a child window to
 * its grid, view or menu entry; any window that is not units is treated as the battle window.
 */
#include "Program.h"

#include "support/ProgramParts.h"

#include "grid/Grid.h"
#include "grid/TableView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace randomuse {

using testsupport::part;

Program Program::find() {
    Program p{};
    p.main = testsupport::mainWindow();
    p.clientArea = part<QMdiArea>(QStringLiteral("ClientArea"));
    p.menuBar = part<QMenuBar>(QStringLiteral("mmMain"));
    p.menu = part<QMenu>(QStringLiteral("miProgram"));
    p.units = testsupport::childWindow(QStringLiteral("fUnit"));
    p.battle = testsupport::childWindow(QStringLiteral("fBattle"));
    p.calc = part<QPushButton>(p.battle, QStringLiteral("btCalc"));
    p.reset = part<QPushButton>(p.battle, QStringLiteral("btReset"));
    p.catalogue = &testsupport::tableOf(p.units);
    p.sheet = &testsupport::tableOf(p.battle);
    // Both grids share the object name Grid, so each is looked up inside its own child window.
    p.unitsGrid = part<grid::Grid>(p.units, QStringLiteral("Grid"));
    p.battleGrid = part<grid::Grid>(p.battle, QStringLiteral("Grid"));
    p.unitsEntry = part<QAction>(QStringLiteral("miUnit"));
    p.battleEntry = part<QAction>(QStringLiteral("miBattle"));
    return p;
}

grid::Grid* Program::gridOf(QMdiSubWindow* form) const {
    // Anything other than units, null included, gives the battle grid.
    return form == units ? unitsGrid : battleGrid;
}

grid::TableView* Program::viewOf(QMdiSubWindow* form) const {
    return gridOf(form)->view();
}

QAction* Program::menuEntryOf(QMdiSubWindow* form) const {
    return form == units ? unitsEntry : battleEntry;
}

} // namespace randomuse
