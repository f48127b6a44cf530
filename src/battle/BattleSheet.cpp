#include "BattleSheet.h"

#include "table/MemTable.h"
#include "table/TableCopy.h"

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

    workCopy.first();
    while (!workCopy.eof()) {
        sheet.insert();
        sheet.fieldByName("R_UNIT").setAsInteger(workCopy.fieldByName("RecId").asInteger());
        sheet.fieldByName("UNIT").setAsText(workCopy.fieldByName("NAME").asText());
        for (const char* name : {"AMOUNT_A", "LOST_A", "REST_A", "AMOUNT_D", "LOST_D", "REST_D"})
            sheet.fieldByName(name).setAsInteger(0);
        sheet.post();
        workCopy.next();
    }
}

} // namespace battle
