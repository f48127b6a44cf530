#pragma once

#include "catalogue/UnitCatalogue.h"
#include "grid/Column.h"
#include "grid/TableView.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace catalogue {

// The unit types window's grid columns, in the order shown: the name, attack and defence; the
// bonus against each unit type, one per built-in type, captioned by its abbreviation; the hire
// cost and the upkeep. Every value is typed into. A unit type added to the built-in ones brings
// its bonus column with it.
struct UnitColumn {
    QString caption;
    QString field;
    int width;
};

// The widths of the bonus columns, by unit type; a type beyond them gets a number's width.
inline constexpr std::array<int, 9> bonusColumnWidths{59,
                                                      grid::defaultNumberWidth,
                                                      58,
                                                      64,
                                                      58,
                                                      65,
                                                      grid::defaultNumberWidth,
                                                      grid::defaultNumberWidth,
                                                      grid::defaultNumberWidth};

inline std::vector<UnitColumn> unitColumns() {
    std::vector<UnitColumn> columns{
        {QStringLiteral("Название"), QStringLiteral("NAME"), 77},
        {QStringLiteral("Сила атаки"), QStringLiteral("ATT"), grid::defaultNumberWidth},
        {QStringLiteral("Сила защиты"), QStringLiteral("DEF"), 73},
    };
    for (std::size_t j = 0; j < builtInUnits().size(); ++j)
        columns.push_back(
            {QStringLiteral("+% vs ") + QString::fromUtf8(builtInUnits()[j].abbreviation),
             QString::fromStdString(bonusFieldName(static_cast<int>(j) + 1)),
             j < bonusColumnWidths.size() ? bonusColumnWidths[j] : grid::defaultNumberWidth});
    columns.push_back({QStringLiteral("Найм"), QStringLiteral("COST"), 30});
    columns.push_back({QStringLiteral("Содержание"), QStringLiteral("UPK"), 69});
    return columns;
}

// Declares the unit types window's columns on a view bound to the catalogue.
inline std::vector<grid::Column*> addUnitColumns(grid::TableView& view) {
    std::vector<grid::Column*> added;
    for (const UnitColumn& c : unitColumns())
        added.push_back(view.addColumn(c.caption, c.field, c.width));
    return added;
}

} // namespace catalogue
