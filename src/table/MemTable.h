#pragma once

#include "Field.h"
#include "FieldValue.h"
#include "TableObserver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table {

enum class TableState { Inactive, Browse, Edit, Insert };

// An ordered, memory-only table of records with named, typed fields, a current-row cursor and
// the hidden record number RecId as its first field.
//
// RecId numbering: each table keeps a counter that starts at 0 when it is opened. A new row gets
// counter + 1 when it is stored, unless it arrives with a RecId of its own that is greater than
// the counter (as in a copy), which it keeps; the counter follows either way.
//
// Moving the cursor, inserting or appending first settles a pending edit: the observers are
// asked to hand over their pending input, then the row is posted if a field was set since the
// edit began, and cancelled otherwise.
class MemTable {
public:
    static constexpr const char* recIdName = "RecId";

    explicit MemTable(std::string name = {});
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;
    ~MemTable();

    const std::string& name() const { return name_; }

    // Definition; only while the table is closed.
    Field& addField(FieldDef def);
    Field& addField(std::string name, FieldType type, int size = 0);
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const;
    Field* findField(std::string_view name) const;
    Field& fieldByName(std::string_view name) const;
    Field& recIdField() const { return *fields_.front(); }

    void open();
    void close();
    bool active() const { return state_ != TableState::Inactive; }
    TableState state() const { return state_; }
    bool editing() const { return state_ == TableState::Edit || state_ == TableState::Insert; }
    // A field was set since the edit began.
    bool modified() const { return modified_; }

    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    int currentRow() const { return current_; }

    void insert();
    void append();
    void edit();
    void post();
    void cancel();

    // Ends a pending edit without asking the observers for pending input: posts the row if a
    // field was set since the edit began, cancels it otherwise. Reading a table for a copy
    // starts with this.
    void settleEdit();

    // Stored rows, including a new row while it is being inserted.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The value shown for a row: its pending value while it is being edited.
    const FieldValue& valueAt(int row, int fieldIndex) const {
        if (editing() && row == current_)
            return pending_.at(static_cast<std::size_t>(fieldIndex));
        const Record& record = rows_.at(static_cast<std::size_t>(row));
        // A new row is empty until it is stored; observers may read it while it is being
        // announced, before the cursor reaches it.
        if (record.empty())
            return nullValue_;
        return record.at(static_cast<std::size_t>(fieldIndex));
    }
    std::int32_t recIdAt(int row) const;
    std::optional<int> rowOfRecId(std::int32_t recId) const;

    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);
    // Observers hear nothing while notifications are suspended; resuming tells them once that
    // the table changed. Calls nest.
    void suspendNotifications();
    void resumeNotifications();
    bool notificationsSuspended() const { return suspendedCount_ > 0; }
    // The observers are being told something (any of them, at any depth).
    bool notifying() const { return notifyingDepth_ > 0; }

    // Used by Field.
    const FieldValue& currentValue(int fieldIndex) const {
        if (current_ < 0) // closed or empty
            return nullValue_;
        return valueAt(current_, fieldIndex);
    }
    void setCurrentValue(int fieldIndex, const FieldValue& value);
    // Sets several values of the row being edited from the current row of another table, each
    // pair naming the source's field index and this table's, as setCurrentValue would one at a
    // time; the observers hear of the row once. Copying a table goes row by row through this.
    void setCurrentValues(const MemTable& source, const std::vector<std::pair<int, int>>& fields);

private:
    using Record = std::vector<FieldValue>;

    void checkActive() const;
    void checkBrowseMode(bool askObservers);
    void storePending();
    void startNewRow(int position);
    // Moves the cursor and tells the observers when the row changed; `announce` tells them even
    // when it did not (a new row takes the place of the old current row).
    enum class Announce { IfMoved, Always };
    void setCurrent(int row, Announce announce = Announce::IfMoved);
    void clearRows();

    template <typename Event> void notify(Event event);

    static inline const FieldValue nullValue_{};

    std::string name_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Record> rows_;
    Record pending_;
    TableState state_ = TableState::Inactive;
    bool modified_ = false;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    std::int32_t recIdCounter_ = 0;
    std::vector<TableObserver*> observers_;
    int suspendedCount_ = 0;
    int notifyingDepth_ = 0;
};

// Suspends a table's notifications for a scope, and resumes them however the scope ends.
class NotificationsSuspended {
public:
    explicit NotificationsSuspended(MemTable& table)
        : table_(table) {
        table_.suspendNotifications();
    }
    ~NotificationsSuspended() { table_.resumeNotifications(); }
    NotificationsSuspended(const NotificationsSuspended&) = delete;
    NotificationsSuspended& operator=(const NotificationsSuspended&) = delete;

private:
    MemTable& table_;
};

} // namespace table
