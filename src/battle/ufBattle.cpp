#include "ufBattle.h"

#include "BattleColumns.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "catalogue/ufUnit.h"
#include "grid/Column.h"
#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/TableView.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

TfBattle* fBattle = nullptr;

TfBattle::TfBattle()
    : TfSimple(QStringLiteral("Калькулятор мочилова"), QSize(584, 262)) {
    setObjectName(QStringLiteral("fBattle"));

    const battle::SheetFields fields = battle::defineSheetFields(mdMain);
    mdMainR_UNIT = fields.rUnit;
    mdMainUNIT = fields.unit;
    mdMainAMOUNT_A = fields.amountA;
    mdMainAMOUNT_D = fields.amountD;
    mdMainLOST_A = fields.lostA;
    mdMainLOST_B = fields.lostD;
    mdMainREST_A = fields.restA;
    mdMainREST_D = fields.restD;

    dsMain = new grid::DataSource(mdMain, this);
    dsMain->setObjectName(QStringLiteral("dsMain"));
    // Made inside the window, so that it is built and measured in the window's font only.
    Grid = new grid::Grid(client());
    GridTV = Grid->view();
    GridLV = Grid->level();
    GridTV->setAccessibleName(QStringLiteral("Калькулятор мочилова"));
    GridTV->setDataSource(dsMain);
    const auto columns = battle::addBattleColumns(*GridTV);
    GridTVColumn1 = columns[0];
    GridTVColumn2 = columns[1];
    GridTVColumn3 = columns[2];
    GridTVColumn4 = columns[3];
    GridTVColumn5 = columns[4];
    GridTVColumn6 = columns[5];
    GridTVColumn7 = columns[6];

    pnlBot = new QWidget(client());
    pnlBot->setObjectName(QStringLiteral("pnlBot"));
    pnlBot->setFixedHeight(35);
    btReset = new QPushButton(QStringLiteral("Сброс"), pnlBot);
    btReset->setObjectName(QStringLiteral("btReset"));
    btReset->setGeometry(5, 5, 100, 25);
    application::connectGuarded(btReset, &QPushButton::clicked, this,
                                [this] { btResetClick(btReset); });
    btCalc = new QPushButton(QStringLiteral("Результат"), pnlBot);
    btCalc->setObjectName(QStringLiteral("btCalc"));
    btCalc->setGeometry(110, 5, 100, 25);
    application::connectGuarded(btCalc, &QPushButton::clicked, this,
                                [this] { btCalcClick(btCalc); });

    // Neither button takes Enter or Escape for itself: those keys belong to the grid's cells.
    for (QPushButton* button : {btReset, btCalc}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The grid takes all the room above the panel; the panel keeps its height.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grid, 1);
    layout->addWidget(pnlBot);
    // The grid's own stops (its rows, "Clear filter" while a filter is set), then the buttons.
    setTabOrder(Grid, btReset);
    setTabOrder(btReset, btCalc);
}

TfBattle::~TfBattle() {
    destroyControls();
}

void TfBattle::onShow() {
    FormShow(this);
}

void TfBattle::FormShow(QObject* /*Sender*/) {
    FillSheet();
}

void TfBattle::btResetClick(QObject* /*Sender*/) {
    FillSheet();
}

void TfBattle::btCalcClick(QObject* /*Sender*/) {
    battle::resolveBattle(fUnit->mdMain, mdUnit, mdMain);
}

void TfBattle::FillSheet() {
    battle::fillSheet(fUnit->mdMain, mdUnit, mdMain);
}
