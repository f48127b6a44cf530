/*
 * Builds the unit types window. It defines the catalogue's fields on mdMain and copies them into
 * the named members, then loads the built-in rows. It then makes the grid in the client area,
 * binds it to mdMain through dsMain, and adds the fourteen columns, also kept in named members.
 * The destructor frees the controls before mdMain is destroyed.
 */
#include "ufUnit.h"

#include "catalogue/UnitCatalogue.h"
#include "catalogue/UnitColumns.h"
#include "grid/Column.h"
#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/TableView.h"

#include <QVBoxLayout>

#include <iterator>
#include <vector>

// Null until assigned; the battle calculator reaches the catalogue through it.
TfUnit* fUnit = nullptr;

TfUnit::TfUnit()
    : TfSimple(QStringLiteral("Типы юнитов"), QSize(934, 212)) {
    setObjectName(QStringLiteral("fUnit"));

    // Fields come first, because loadBuiltInUnits writes every row through fields looked up by
    // these names.
    const catalogue::UnitFields fields = catalogue::defineUnitFields(mdMain);
    mdMainNAME = fields.name;
    mdMainATT = fields.att;
    mdMainDEF = fields.def;
    mdMainB1 = fields.bonus[0];
    mdMainB2 = fields.bonus[1];
    mdMainB3 = fields.bonus[2];
    mdMainB4 = fields.bonus[3];
    mdMainB5 = fields.bonus[4];
    mdMainB6 = fields.bonus[5];
    mdMainB7 = fields.bonus[6];
    mdMainB8 = fields.bonus[7];
    mdMainB9 = fields.bonus[8];
    mdMainCOST = fields.cost;
    mdMainUPK = fields.upk;
    catalogue::loadBuiltInUnits(mdMain);

    // Made inside the window, so that it is built and measured in the window's font only.
    Grid = new grid::Grid(client());
    GridTV = Grid->view();
    GridLV = Grid->level();
    GridTV->setAccessibleName(QStringLiteral("Типы юнитов"));
    dsMain = new grid::DataSource(mdMain, this);
    dsMain->setObjectName(QStringLiteral("dsMain"));
    GridTV->setDataSource(dsMain);

    // Three leading columns, one per built-in type and two trailing make fourteen. The loop stops
    // at the shorter list, so an extra column stays unnamed and a missing one leaves its member
    // null.
    const std::vector<grid::Column*> columns = catalogue::addUnitColumns(*GridTV);
    grid::Column** named[] = {&GridTVColumn1,  &GridTVColumn2,  &GridTVColumn3,  &GridTVColumn4,
                              &GridTVColumn5,  &GridTVColumn6,  &GridTVColumn7,  &GridTVColumn8,
                              &GridTVColumn9,  &GridTVColumn10, &GridTVColumn11, &GridTVColumn12,
                              &GridTVColumn13, &GridTVColumn14};
    for (std::size_t i = 0; i < std::size(named) && i < columns.size(); ++i)
        *named[i] = columns[i];

    // The grid is the window's only control and fills it.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grid);
}

TfUnit::~TfUnit() {
    // Runs before the members, mdMain among them, are destroyed, so the grid bound to it goes
    // first.
    destroyControls();
}
