#pragma once

#include "childwindow/ufSimple.h"
#include "table/MemTable.h"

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

// The unit types window: holds the unit type catalogue, loaded with the built-in rows while the
// window is built, and shows it in a grid where every value can be changed in place. Beyond
// building itself it has no handlers: editing is the grid's and the table's work.
//
// Its components keep these names on purpose, and the global fUnit is how the battle calculator
// reaches the catalogue: keep both.
class TfUnit : public TfSimple {
    Q_OBJECT
public:
    TfUnit();
    ~TfUnit() override;

    table::MemTable mdMain{"mdMain"};
    table::Field* mdMainNAME = nullptr;
    table::Field* mdMainATT = nullptr;
    table::Field* mdMainDEF = nullptr;
    table::Field* mdMainB1 = nullptr;
    table::Field* mdMainB2 = nullptr;
    table::Field* mdMainB3 = nullptr;
    table::Field* mdMainB4 = nullptr;
    table::Field* mdMainB5 = nullptr;
    table::Field* mdMainB6 = nullptr;
    table::Field* mdMainB7 = nullptr;
    table::Field* mdMainB8 = nullptr;
    table::Field* mdMainB9 = nullptr;
    table::Field* mdMainCOST = nullptr;
    table::Field* mdMainUPK = nullptr;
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
    grid::Column* GridTVColumn8 = nullptr;
    grid::Column* GridTVColumn9 = nullptr;
    grid::Column* GridTVColumn10 = nullptr;
    grid::Column* GridTVColumn11 = nullptr;
    grid::Column* GridTVColumn12 = nullptr;
    grid::Column* GridTVColumn13 = nullptr;
    grid::Column* GridTVColumn14 = nullptr;
    grid::DataSource* dsMain = nullptr;
};

extern TfUnit* fUnit;
