/*
 * Sets tab-separated text into the table's cells, one row of the area at a time. A caption line is
 * checked for on a copy of the reader. Then each row's cells are read in step with the area's
 * columns and set as field text, after the table is moved to that row.
 */
#include "PastedBlock.h"

#include "TabSeparated.h"
#include "TableModel.h"
#include "TextFieldRule.h"

#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

namespace grid {

namespace {

// Whether the block's first line is the captions of the columns it would land on, each in its
// place and nothing more: what copying a grid's shown rows writes first.
bool captionLine(TabSeparatedReader reader, const PasteArea& area, const TableModel& model) {
    // The reader is taken by value, so this look at the first line leaves the caller's reader
    // where it was; pasteBlock skips the line itself when it matches.
    if (!reader.nextRow())
        return false;
    QString cell;
    for (const int column : area.columns) {
        if (!reader.nextCell(&cell) ||
            cell != model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString())
            return false;
    }
    // A cell left over after the last column means the line holds more than the captions.
    return !reader.nextCell(nullptr);
}

} // namespace

std::optional<RefusedValue> pasteBlock(TabSeparatedReader& reader, const PasteArea& area,
                                       TableModel& model,
                                       const std::function<void(int row)>& moveTo) {
    table::MemTable* table = model.table();
    if (!table || !table->active())
        return std::nullopt;
    if (captionLine(reader, area, model))
        reader.nextRow();

    QString value;
    for (const int row : area.rows) {
        if (!reader.nextRow())
            break;
        if (table->currentRow() != row) {
            if (moveTo)
                moveTo(row);
            else
                table->moveTo(row);
        }
        for (const int column : area.columns) {
            const QModelIndex cell = model.index(row, column);
            const bool editable = model.flags(cell).testFlag(Qt::ItemIsEditable);
            // A read-only column's cell is passed over unbuilt but still read, so the cells after
            // it stay with their columns; a line shorter than the area ends that row there.
            if (!reader.nextCell(editable ? &value : nullptr))
                break;
            if (!editable)
                continue;
            const int limit = model.data(cell, TableModel::TextLimitRole).toInt();
            if (!model.isNumeric(column))
                value = nameText(value, limit);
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
