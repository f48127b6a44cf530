#include "ufUnit.h"

#include "catalogue/UnitCatalogue.h"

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

    // The catalogue's grid will fill the whole client area.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TfUnit::~TfUnit() {
    destroyControls();
}
