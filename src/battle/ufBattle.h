#pragma once

#include "childwindow/ufSimple.h"
#include "table/MemTable.h"

class QPushButton;
class QWidget;

namespace grid {
class Column;
class DataSource;
class Grid;
class Level;
class TableView;
} // namespace grid

namespace table {
class Field;
}

// The battle calculator window: holds the battle sheet and the private working copy of the
// catalogue. The sheet is built from the catalogue of fUnit once, as the window is created.
//
// Its components and handlers keep these names on purpose, and FillSheet reaches the catalogue
// through the global fUnit: keep both. The handlers' Sender is unused.
class TfBattle : public TfSimple {
    Q_OBJECT
public:
    TfBattle();
    ~TfBattle() override;

    grid::DataSource* dsMain = nullptr;
    table::MemTable mdMain{"mdMain"};
    table::Field* mdMainR_UNIT = nullptr;
    table::Field* mdMainUNIT = nullptr;
    table::Field* mdMainAMOUNT_A = nullptr;
    table::Field* mdMainAMOUNT_D = nullptr;
    table::Field* mdMainLOST_A = nullptr;
    table::Field* mdMainLOST_B = nullptr; // the defenders' losses, LOST_D
    table::Field* mdMainREST_A = nullptr;
    table::Field* mdMainREST_D = nullptr;
    grid::Grid* Grid = nullptr;
    grid::TableView* GridTV = nullptr;
    grid::Level* GridLV = nullptr;
    grid::Column* GridTVColumn1 = nullptr;
    grid::Column* GridTVColumn2 = nullptr;
    grid::Column* GridTVColumn3 = nullptr;
    grid::Column* GridTVColumn4 = nullptr;
    grid::Column* GridTVColumn5 = nullptr;
    grid::Column* GridTVColumn6 = nullptr;
    grid::Column* GridTVColumn7 = nullptr;
    table::MemTable mdUnit{"mdUnit"};
    QWidget* pnlBot;
    QPushButton* btReset;
    QPushButton* btCalc;

protected:
    void onShow() override;

private:
    void FormShow(QObject* Sender);
    void btResetClick(QObject* Sender);
    void btCalcClick(QObject* Sender);

    void FillSheet();
};

extern TfBattle* fBattle;
