#pragma once

#include "grid/Column.h"
#include "grid/TableView.h"

#include <QString>

#include <array>

namespace battle {

// The battle calculator's grid columns, in the order shown: the unit type, then each side's
// amount, losses and survivors. Only the amounts are typed into.
struct BattleColumn {
    const char* caption; // UTF-8
    const char* field;
    int width;
    grid::Editing editing;
};

inline constexpr std::array<BattleColumn, 7> battleColumns{{
    {"Тип юнита", "UNIT", 155, grid::Editing::ReadOnly},
    {"Атакует", "AMOUNT_A", grid::defaultNumberWidth, grid::Editing::Allowed},
    {"Потери ат.", "LOST_A", 61, grid::Editing::ReadOnly},
    {"Остаток ат.", "REST_A", 67, grid::Editing::ReadOnly},
    {"Защищается", "AMOUNT_D", 70, grid::Editing::Allowed},
    {"Потери защ.", "LOST_D", 69, grid::Editing::ReadOnly},
    {"Остаток защ.", "REST_D", 75, grid::Editing::ReadOnly},
}};

// Declares the battle calculator's columns on a view bound to a battle sheet.
inline std::array<grid::Column*, battleColumns.size()> addBattleColumns(grid::TableView& view) {
    std::array<grid::Column*, battleColumns.size()> columns{};
    for (std::size_t i = 0; i < battleColumns.size(); ++i) {
        const BattleColumn& c = battleColumns[i];
        columns[i] = view.addColumn(QString::fromUtf8(c.caption), QString::fromLatin1(c.field),
                                    c.width, c.editing);
    }
    return columns;
}

} // namespace battle
