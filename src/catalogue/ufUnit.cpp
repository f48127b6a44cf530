#include "ufUnit.h"

#include "catalogue/UnitCatalogue.h"
#include "grid/Column.h"
#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/TableView.h"

#include <QVBoxLayout>

TfUnit* fUnit = nullptr;

TfUnit::TfUnit()
    : TfSimple(QStringLiteral("Типы юнитов"), QSize(934, 212)) {
    setObjectName(QStringLiteral("fUnit"));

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

    using grid::defaultNumberWidth;
    GridTVColumn1 = GridTV->addColumn(QStringLiteral("Название"), QStringLiteral("NAME"), 77);
    GridTVColumn2 = GridTV->addColumn(QStringLiteral("Сила атаки"), QStringLiteral("ATT"));
    GridTVColumn3 = GridTV->addColumn(QStringLiteral("Сила защиты"), QStringLiteral("DEF"), 73);
    GridTVColumn4 = GridTV->addColumn(QStringLiteral("+% vs Оп."), QStringLiteral("B1"), 59);
    GridTVColumn5 = GridTV->addColumn(QStringLiteral("+% vs Коп."), QStringLiteral("B2"));
    GridTVColumn6 = GridTV->addColumn(QStringLiteral("+% vs Ал."), QStringLiteral("B3"), 58);
    GridTVColumn7 = GridTV->addColumn(QStringLiteral("+% vs Луч."), QStringLiteral("B4"), 64);
    GridTVColumn8 = GridTV->addColumn(QStringLiteral("+% vs Ар."), QStringLiteral("B5"), 58);
    GridTVColumn9 = GridTV->addColumn(QStringLiteral("+% vs Меч."), QStringLiteral("B6"), 65);
    GridTVColumn10 = GridTV->addColumn(QStringLiteral("+% vs Лат."), QStringLiteral("B7"));
    GridTVColumn11 = GridTV->addColumn(QStringLiteral("+% vs Гус."), QStringLiteral("B8"));
    GridTVColumn12 = GridTV->addColumn(QStringLiteral("+% vs Кир."), QStringLiteral("B9"));
    GridTVColumn13 = GridTV->addColumn(QStringLiteral("Найм"), QStringLiteral("COST"), 30);
    GridTVColumn14 = GridTV->addColumn(QStringLiteral("Содержание"), QStringLiteral("UPK"), 69);

    // The grid is the window's only control and fills it.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grid);
}

TfUnit::~TfUnit() {
    destroyControls();
}
