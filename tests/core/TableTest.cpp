/*
 * These tests drive MemTable through its cursor, edit and post cycle and check RecId numbering,
 * observer notices, closing, copyTable's field matching, and the fixture's catalogue and battle
 * sheet. Recorder logs each observer call as text, so a test can compare the whole sequence of
 * calls at once. Every table gets its fields before open(), and each row is appended, set and
 * posted before the cursor moves. Observers are added just before the steps under test and removed
 * before the table or recorder goes away.
 */
#include "support/BattleFixture.h"
#include "support/WorkedBattles.h"

#include "table/DataError.h"
#include "table/TableCopy.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using table::FieldType;
using table::MemTable;
using table::TableState;
using testsupport::BattleFixture;

// Records what a grid would be told.
struct Recorder : table::TableObserver {
    // Each observer call is added here as text, in the order it arrived, so a test can compare the
    // full list, such as {"changed"}.
    std::vector<std::string> events;
    // An optional hook that runs after a handover is logged; a test can make it throw DataError to
    // act as a grid that refuses its open cell.
    std::function<void()> onHandOver;
    void tableChanged() override { events.push_back("changed"); }
    void rowInserted(int row) override { events.push_back("inserted " + std::to_string(row)); }
    void rowRemoved(int row) override { events.push_back("removed " + std::to_string(row)); }
    // The event is logged before the hook runs, so "handOver" is on the list even when the hook
    // throws.
    void handOverPendingInput() override {
        events.push_back("handOver");
        if (onHandOver)
            onHandOver();
    }
};

// Reads the RecId of each row by its index, 0 to rowCount()-1, without moving the cursor.
std::vector<std::int32_t> recIds(const MemTable& t) {
    std::vector<std::int32_t> ids;
    for (int row = 0; row < t.rowCount(); ++row)
        ids.push_back(t.recIdAt(row));
    return ids;
}

// Appends rows with N set to each number, one after another.
void appendNumbers(MemTable& t, table::Field& n, std::initializer_list<int> numbers) {
    // Each row is posted before the next append, so the RecId counter advances once per number.
    for (int number : numbers) {
        t.append();
        n.setAsInteger(number);
        t.post();
    }
}

// The counter hands out 1, 2, 3. A row whose own RecId 10 is above the counter keeps it. 5 is not
// above 10, so it becomes 11. The second 10 is now a duplicate and becomes 12. Close then empties
// the table and resets the counter, so the next row gets 1.
TEST(RecIdNumbering, CounterRestartsAndCopiedIdsAboveItAreKept) {
    MemTable t;
    table::Field& n = t.addField("N", FieldType::Int32);
    t.open();
    appendNumbers(t, n, {0, 1, 2});
    EXPECT_EQ(recIds(t), (std::vector<std::int32_t>{1, 2, 3}));

    // A row arriving with its own RecId keeps it when it is above the counter, else is renumbered.
    for (std::int32_t own : {10, 5, 10}) {
        t.append();
        // The RecId is set directly on an appended row. This is allowed here but refused in Edit
        // state, as shown further down.
        t.recIdField().setAsInteger(own);
        t.post();
    }
    EXPECT_EQ(recIds(t), (std::vector<std::int32_t>{1, 2, 3, 10, 11, 12}));

    // Editing never changes a RecId.
    t.first();
    t.edit();
    // In Edit state a write to the RecId field throws DataError. cancel() then puts the table back
    // in Browse.
    EXPECT_THROW(t.recIdField().setAsInteger(99), table::DataError);
    t.cancel();

    t.close();
    t.open();
    appendNumbers(t, n, {7});
    EXPECT_EQ(recIds(t), (std::vector<std::int32_t>{1}));
}

// Moving off a row that is being edited first asks observers to hand over pending input. The row
// is then posted if a field was set, and cancelled if none was.
TEST(Moves, PostAModifiedRowAndCancelAnUnmodifiedOne) {
    MemTable t;
    table::Field& n = t.addField("N", FieldType::Int32);
    t.open();
    appendNumbers(t, n, {0, 1, 2});
    Recorder grid;
    t.addObserver(&grid);

    t.first();
    t.edit();
    n.setAsInteger(100);
    t.next(); // asks the grid, then posts
    // Row 0 now holds 100, and the first event is the handover, so the grid was asked before the
    // post.
    EXPECT_EQ(std::get<std::int32_t>(t.valueAt(0, n.index())), 100);
    EXPECT_EQ(grid.events.front(), "handOver");

    // The cursor is on row 1 after next(), and this edit sets no field.
    t.edit();
    t.prior(); // nothing set: cancelled
    EXPECT_EQ(t.state(), TableState::Browse);

    // A new row that was never set disappears when the cursor moves on.
    t.insert();
    EXPECT_EQ(t.rowCount(), 4);
    t.last();
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.currentRow(), 2);

    // A refusal while handing over an open cell stops the move and the post.
    t.edit();
    n.setAsInteger(5);
    // From here on, every handover throws, like a grid that rejects its cell.
    grid.onHandOver = [] { throw table::DataError("refused"); };
    EXPECT_THROW(t.first(), table::DataError);
    // post() also asks for the handover first, so it fails too. The table stays in Edit on row 2,
    // and neither the move nor the post took place.
    EXPECT_THROW(t.post(), table::DataError);
    EXPECT_EQ(t.state(), TableState::Edit);
    EXPECT_EQ(t.currentRow(), 2);
    t.removeObserver(&grid);
}

// What shows the rows hears of an inserted or removed row before and after: before, the table
// still has its rows as they were, every one reading as it did; after, it has the new ones.
TEST(Notifications, InsertionAndRemovalAreToldBeforeAndAfter) {
    MemTable t;
    table::Field& n = t.addField("N", FieldType::Int32);
    t.open();
    appendNumbers(t, n, {10, 20});

    // note() prints N for every row, with "-" for a value that is not an int32, such as an unset
    // cell. Each notice therefore shows the table exactly as it stands at that call. tableChanged
    // is not overridden, so it leaves no entry.
    struct Rows : table::TableObserver {
        const MemTable* table = nullptr;
        const table::Field* field = nullptr;
        std::vector<std::string> seen;
        void note(const std::string& what, int row) {
            std::string rows;
            for (int r = 0; r < table->rowCount(); ++r) {
                const table::FieldValue& v = table->valueAt(r, field->index());
                rows += ' ' + (std::holds_alternative<std::int32_t>(v)
                                   ? std::to_string(std::get<std::int32_t>(v))
                                   : std::string("-"));
            }
            seen.push_back(what + ' ' + std::to_string(row) + ':' + rows);
        }
        void rowAboutToBeInserted(int row) override { note("insert?", row); }
        void rowInserted(int row) override { note("inserted", row); }
        void rowAboutToBeRemoved(int row) override { note("remove?", row); }
        void rowRemoved(int row) override { note("removed", row); }
    } rows;
    rows.table = &t;
    rows.field = &n;
    t.addObserver(&rows);

    // first() then next() put the cursor on row 1 (value 20). insert() places the blank row at
    // index 1, which gives the first two notices.
    t.first();
    t.next();
    t.insert(); // before the second row, which was current
    // Cancelling the unset new row removes it again, and this is told at index 1.
    t.cancel();
    // append() adds at the end, index 2. Setting 30 and posting it bring no further insert or
    // remove notices, so the list ends there.
    t.append();
    n.setAsInteger(30);
    t.post();
    t.removeObserver(&rows);

    EXPECT_EQ(rows.seen, (std::vector<std::string>{
                             "insert? 1: 10 20",
                             "inserted 1: 10 - 20",
                             "remove? 1: 10 - 20",
                             "removed 1: 10 20",
                             "insert? 2: 10 20",
                             "inserted 2: 10 20 -",
                         }));
}

// On an empty table first() already reports eof. With one row, next() past it sets eof while the
// cursor stays on row 0.
TEST(Moves, EndOfTable) {
    MemTable t;
    t.addField("N", FieldType::Int32);
    t.open();
    t.first();
    EXPECT_TRUE(t.eof());
    t.append();
    t.fieldByName("N").setAsInteger(1);
    t.post();
    t.first();
    EXPECT_FALSE(t.eof());
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.currentRow(), 0);
}

// close() with a pending edit sends no handover, only one "changed". The edit is dropped, and the
// closed table reports no rows.
TEST(Close, DropsAPendingEditWithoutAsking) {
    BattleFixture battle;
    Recorder grid;
    battle.sheet.addObserver(&grid);
    battle.sheet.edit();
    battle.sheet.fieldByName("AMOUNT_A").setAsInteger(5);
    battle.sheet.close();
    EXPECT_EQ(grid.events, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(battle.sheet.rowCount(), 0);
    battle.sheet.removeObserver(&grid);
}

// copyTable gives the target each source field with its name, type and size, plus every row with
// its RecId. The edit opened on source row 3 sets no field, so it is cancelled rather than stored.
// Afterwards the source is past its last row (row 8, eof) in Browse, and each observer heard one
// "changed" and no handover.
TEST(Copy, GivesTheTargetTheSourceFieldsRowsAndRecIds) {
    BattleFixture battle;
    MemTable target;
    battle.units.moveTo(3);
    battle.units.edit(); // opened but nothing set: dropped by the copy
    Recorder sourceGrid, targetGrid;
    battle.units.addObserver(&sourceGrid);
    target.addObserver(&targetGrid);

    table::copyTable(battle.units, target);

    EXPECT_EQ(target.fieldCount(), battle.units.fieldCount());
    EXPECT_EQ(target.fieldByName("NAME").def().size, 50);
    EXPECT_EQ(target.fieldByName("B9").type(), FieldType::UInt16);
    EXPECT_EQ(recIds(target), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    target.last();
    EXPECT_EQ(target.fieldByName("NAME").asText(), "Кирасир");
    EXPECT_EQ(target.fieldByName("COST").asInteger(), 80);
    // The source stands past its last row; observers heard one notice each and no handover.
    EXPECT_EQ(battle.units.currentRow(), 8);
    EXPECT_TRUE(battle.units.eof());
    EXPECT_EQ(battle.units.state(), TableState::Browse);
    EXPECT_EQ(sourceGrid.events, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(targetGrid.events, (std::vector<std::string>{"changed"}));
    battle.units.removeObserver(&sourceGrid);
    target.removeObserver(&targetGrid);
}

// A source row being edited with a set field is posted before the copy, so the target's first row
// has the 50-character NAME, which is the field's full size.
TEST(Copy, StoresAModifiedRowOfTheSource) {
    BattleFixture battle;
    battle.units.moveTo(0);
    battle.units.edit();
    battle.units.fieldByName("NAME").setAsText(std::string(50, 'N'));
    MemTable target;
    table::copyTable(battle.units, target);
    target.first();
    EXPECT_EQ(target.fieldByName("NAME").asText(), std::string(50, 'N'));
}

// Fields are paired by name regardless of case or position. "b" receives B's 2. "name", only 4
// wide, keeps the first four characters. "A", a Text field against an Int32 source, stays null.
// The RecId 1 is carried over even though the target declares no such field.
TEST(Copy, MatchesFieldsByNameWhateverTheirPlaceCaseOrSize) {
    MemTable source;
    source.addField("NAME", FieldType::Text, 20);
    source.addField("A", FieldType::Int32);
    source.addField("B", FieldType::Int32);
    source.open();
    source.append();
    source.fieldByName("NAME").setAsText("Кирасир");
    source.fieldByName("A").setAsInteger(1);
    source.fieldByName("B").setAsInteger(2);
    source.post();

    MemTable target;
    target.addField("b", FieldType::Int32);      // another place, another case
    target.addField("name", FieldType::Text, 4); // narrower: the text is cut
    target.addField("A", FieldType::Text, 10);   // another type: nothing carried
    table::copyTable(source, target);

    target.first();
    EXPECT_EQ(recIds(target), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(target.fieldByName("B").asInteger(), 2);
    EXPECT_EQ(target.fieldByName("NAME").asText(), "Кира");
    EXPECT_TRUE(target.fieldByName("A").isNull());
}

// The fixture's units table holds nine rows with RecIds 1 to 9. The first row's COST is a stored
// integer 0, not null, because value() compares equal to FieldValue(0).
TEST(Catalogue, LoadsTheNineBuiltInRows) {
    BattleFixture battle;
    battle.units.first();
    EXPECT_EQ(recIds(battle.units), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(battle.units.fieldByName("NAME").asText(), "Ополченец");
    EXPECT_EQ(battle.units.fieldByName("COST").value(), table::FieldValue(0));
    EXPECT_EQ(battle.units.fieldByName("UPK").asInteger(), 5);
    battle.units.moveTo(3);
    EXPECT_EQ(battle.units.fieldByName("B5").asInteger(), 100);
}

// fillSheetAgain rebuilds the sheet after a resolve. It lists nine rows in reverse, so row r holds
// unit 9 - r (row 0 holds unit 9), and R_UNIT and RecId both equal 9 - r. The amounts set before
// are not carried over: every amount, loss and rest reads 0.
TEST(FillSheet, ListsUnitTypesInReverseWithRecIdEqualToRUnit) {
    BattleFixture battle;
    battle.setAmounts(9, 10, 0);
    battle.setAmounts(1, 0, 5);
    battle.resolve();
    battle.fillSheetAgain();

    ASSERT_EQ(battle.sheet.rowCount(), 9);
    for (int row = 0; row < 9; ++row) {
        battle.sheet.moveTo(row);
        EXPECT_EQ(battle.sheet.fieldByName("UNIT").asText(), testsupport::unitName(9 - row));
        EXPECT_EQ(battle.sheet.fieldByName("R_UNIT").asInteger(), 9 - row);
        EXPECT_EQ(battle.sheet.recIdAt(row), 9 - row);
        for (const char* f : {"AMOUNT_A", "AMOUNT_D", "LOST_A", "LOST_D", "REST_A", "REST_D"})
            EXPECT_EQ(battle.sheet.fieldByName(f).value(), table::FieldValue(0)) << f;
    }
    // A second refill leaves the sheet on row 0, units on its last row (8), and nine records in
    // workCopy.
    battle.fillSheetAgain();
    EXPECT_EQ(battle.sheet.currentRow(), 0);
    EXPECT_EQ(battle.units.currentRow(), 8);
    EXPECT_EQ(battle.workCopy.recordCount(), 9);
}

} // namespace
