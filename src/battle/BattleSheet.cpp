#include "BattleSheet.h"

#include "table/MemTable.h"
#include "table/TableCopy.h"

#include <array>

namespace battle {

SheetFields defineSheetFields(table::MemTable& sheet) {
    using table::FieldType;
    SheetFields f{};
    f.rUnit = &sheet.addField("R_UNIT", FieldType::Int32);
    f.unit = &sheet.addField("UNIT", FieldType::Text, 50);
    f.amountA = &sheet.addField("AMOUNT_A", FieldType::Int32);
    f.amountD = &sheet.addField("AMOUNT_D", FieldType::Int32);
    f.lostA = &sheet.addField("LOST_A", FieldType::Int32);
    f.lostD = &sheet.addField("LOST_D", FieldType::Int32);
    f.restA = &sheet.addField("REST_A", FieldType::Int32);
    f.restD = &sheet.addField("REST_D", FieldType::Int32);
    return f;
}

void fillSheet(table::MemTable& catalogue, table::MemTable& workCopy, table::MemTable& sheet) {
    sheet.close();
    sheet.open();
    workCopy.close();
    workCopy.open();
    table::copyTable(catalogue, workCopy);

    table::Field& recId = workCopy.fieldByName("RecId");
    table::Field& name = workCopy.fieldByName("NAME");
    table::Field& rUnit = sheet.fieldByName("R_UNIT");
    table::Field& unit = sheet.fieldByName("UNIT");
    std::array<table::Field*, 6> counts{};
    std::size_t k = 0;
    for (const char* count : {"AMOUNT_A", "LOST_A", "REST_A", "AMOUNT_D", "LOST_D", "REST_D"})
        counts.at(k++) = &sheet.fieldByName(count);

    // The grid hears of the filled sheet once, not of every row inserted and stored: it ends
    // showing the same rows with the same current row, and the window it sits in is still
    // minimized when the program starts.
    table::NotificationsSuspended quiet(sheet);
    workCopy.first();
    while (!workCopy.eof()) {
        sheet.insert();
        rUnit.setAsInteger(recId.asInteger());
        unit.setAsText(name.asText());
        for (table::Field* count : counts)
            count->setAsInteger(0);
        sheet.post();
        workCopy.next();
    }
}

} // namespace battle
