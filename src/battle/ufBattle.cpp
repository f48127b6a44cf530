#include "ufBattle.h"

#include "application/Guard.h"
#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "catalogue/ufUnit.h"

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

    pnlBot = new QWidget;
    pnlBot->setObjectName(QStringLiteral("pnlBot"));
    pnlBot->setFixedHeight(35);
    btReset = new QPushButton(QStringLiteral("Сброс"), pnlBot);
    btReset->setObjectName(QStringLiteral("btReset"));
    btReset->setGeometry(5, 5, 100, 25);
    connect(btReset, &QPushButton::clicked, this,
            [this] { application::guarded([this] { btResetClick(btReset); }); });
    btCalc = new QPushButton(QStringLiteral("Результат"), pnlBot);
    btCalc->setObjectName(QStringLiteral("btCalc"));
    btCalc->setGeometry(110, 5, 100, 25);
    connect(btCalc, &QPushButton::clicked, this,
            [this] { application::guarded([this] { btCalcClick(btCalc); }); });

    // The sheet's grid will take all the room above the panel.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(pnlBot);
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
