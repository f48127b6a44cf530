#include "PastedBlock.h"

#include "TabSeparated.h"
#include "TableModel.h"

#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

namespace grid {

std::optional<RefusedValue> pasteBlock(TabSeparatedReader& reader, const PasteArea& area,
                                       TableModel& model) {
    table::MemTable* table = model.table();
    if (!table || !table->active())
        return std::nullopt;
    QString value;
    for (const int row : area.rows) {
        if (!reader.nextRow())
            break;
        if (table->currentRow() != row)
            table->moveTo(row);
        for (const int column : area.columns) {
            const QModelIndex cell = model.index(row, column);
            const bool editable = model.flags(cell).testFlag(Qt::ItemIsEditable);
            if (!reader.nextCell(editable ? &value : nullptr))
                break;
            if (!editable)
                continue;
            try {
                model.setFieldText(cell, value);
            } catch (const table::DataError& refusal) {
                return RefusedValue{row, column, value, refusal.message()};
            }
        }
    }
    return std::nullopt;
}

} // namespace grid
