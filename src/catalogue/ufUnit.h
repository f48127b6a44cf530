#pragma once

#include "shell/ufSimple.h"
#include "table/MemTable.h"

namespace table {
class Field;
}

// The unit types window: holds the unit type catalogue, loaded with the built-in rows while the
// window is built.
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
};

extern TfUnit* fUnit;
