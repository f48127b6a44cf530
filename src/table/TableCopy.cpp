#include "TableCopy.h"

#include "Field.h"
#include "MemTable.h"

#include <utility>
#include <vector>

namespace table {

namespace {

void defineFieldsLike(const MemTable& source, MemTable& target) {
    target.close();
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field& f = source.field(i);
        if (sameFieldName(f.name(), MemTable::recIdName))
            continue;
        target.addField(f.def());
    }
}

} // namespace

void copyTable(MemTable& source, MemTable& target) {
    if (!source.active() || source.fieldCount() == 0)
        return;
    if (target.fieldCount() == 1)
        defineFieldsLike(source, target);

    // The fields that carry a value, by index in the source and in the target; a text longer
    // than the target's size goes through the field, which cuts it.
    std::vector<std::pair<int, int>> carried;
    std::vector<std::pair<Field*, Field*>> cut;
    for (int i = 0; i < source.fieldCount(); ++i) {
        Field& from = source.field(i);
        // A copy usually has the source's fields in the source's order.
        Field* to = i < target.fieldCount() && target.field(i).key() == from.key()
                        ? &target.field(i)
                        : target.findField(from.name());
        if (!to || to->type() != from.type())
            continue;
        // Same type: a value valid in the source is valid here, unless a text is longer than
        // the target's size.
        if (to->type() == FieldType::Text && to->def().size < from.def().size)
            cut.emplace_back(&from, to);
        else
            carried.emplace_back(i, to->index());
    }

    // Unlike the battle's results, which the user watches being written, a copy is one step to
    // whoever shows either table: each hears once, at the end, that everything changed.
    NotificationsSuspended quietSource(source);
    NotificationsSuspended quietTarget(target);
    source.settleEdit();
    source.first();
    target.open();
    while (!source.eof()) {
        target.append();
        target.setCurrentValues(source, carried);
        for (auto [from, to] : cut)
            to->setValue(from->value());
        target.post();
        source.next();
    }
}

} // namespace table
