/*
 * Keeps an in-memory table as rows of FieldValue with one current row, RecId as field 0, and at
 * most one pending row being edited or inserted. Navigation, insert and append first settle that
 * row through checkBrowseMode. Writes go to pending_ and reach rows_ only in storePending, which
 * also numbers new rows. Each change is reported to the TableObservers through notify, which can
 * be suspended in nested pairs.
 */
#include "MemTable.h"

#include "DataError.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace table {

MemTable::MemTable(std::string name)
    : name_(std::move(name)) {
    // Field 0 is always RecId; setCurrentValue, recIdAt and storePending rely on that index.
    addField(recIdName, FieldType::AutoInc);
}

// A window's table member dies before the window's child widgets, which may still observe it.
MemTable::~MemTable() {
    // The list is emptied before the callbacks run, so an observer that unsubscribes from
    // tableDestroyed finds nothing to erase and notify sends nothing further.
    std::vector<TableObserver*> current = std::move(observers_);
    observers_.clear();
    for (TableObserver* o : current)
        o->tableDestroyed();
}

Field& MemTable::addField(FieldDef def) {
    if (active())
        throw DataError("Cannot perform this operation on an open dataset");
    if (findField(def.name))
        throw DataError("Duplicate field name '" + def.name + "'");
    if (def.displayLabel.empty())
        def.displayLabel = def.name;
    int index = fieldCount();
    fields_.push_back(std::make_unique<Field>(*this, index, std::move(def)));
    return *fields_.back();
}

Field& MemTable::addField(std::string name, FieldType type, int size) {
    FieldDef def;
    def.name = std::move(name);
    def.type = type;
    def.size = size;
    return addField(std::move(def));
}

Field& MemTable::field(int index) const {
    if (index < 0 || index >= fieldCount())
        throw DataError("Field index out of range");
    return *fields_[static_cast<std::size_t>(index)];
}

Field* MemTable::findField(std::string_view name) const {
    // Lowered once here rather than both sides at every comparison: every resolution looks up
    // a few dozen fields by name.
    const std::string key = fieldKey(name);
    for (const auto& f : fields_)
        if (f->key() == key)
            return f.get();
    return nullptr;
}

Field& MemTable::fieldByName(std::string_view name) const {
    if (Field* f = findField(name))
        return *f;
    throw DataError("Field '" + std::string(name) + "' not found");
}

void MemTable::checkActive() const {
    if (!active())
        throw DataError("Cannot perform this operation on a closed dataset");
}

void MemTable::open() {
    if (active())
        return;
    rows_.clear();
    pending_.clear();
    state_ = TableState::Browse;
    modified_ = false;
    current_ = -1;
    eof_ = bof_ = true;
    // Numbering of new rows starts again from 1 each time the table is opened.
    recIdCounter_ = 0;
    notify([](TableObserver* o) { o->tableChanged(); });
}

// A pending edit is dropped, neither stored nor reported.
void MemTable::close() {
    if (!active())
        return;
    rows_.clear();
    pending_.clear();
    state_ = TableState::Inactive;
    modified_ = false;
    current_ = -1;
    eof_ = bof_ = true;
    notify([](TableObserver* o) { o->tableChanged(); });
}

void MemTable::setCurrent(int row, Announce announce) {
    // Always is needed where the index stays but the row under it changes, as after an insert or a
    // cancelled new row.
    if (row == current_ && announce == Announce::IfMoved)
        return;
    current_ = row;
    notify([row](TableObserver* o) { o->currentChanged(row); });
}

void MemTable::first() {
    checkActive();
    // Each move first settles a pending edit, which may store or drop the row being edited.
    checkBrowseMode(true);
    setCurrent(rows_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.empty();
}

void MemTable::next() {
    checkActive();
    checkBrowseMode(true);
    if (current_ + 1 < rowCount()) {
        setCurrent(current_ + 1);
        eof_ = false;
    } else {
        // At the end the current row stays and only eof is set; bof is true only for an empty
        // table.
        eof_ = true;
    }
    bof_ = rows_.empty();
}

void MemTable::prior() {
    checkActive();
    checkBrowseMode(true);
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = rows_.empty();
}

void MemTable::last() {
    checkActive();
    checkBrowseMode(true);
    setCurrent(rowCount() - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void MemTable::moveTo(int row) {
    checkActive();
    // Taken before settling, because cancelling an unmodified new row removes it. Example: a new
    // row at 2 left unchanged, moveTo(5) cancels it and the target becomes row 4, the row that was
    // at 5.
    int insertedRow = state_ == TableState::Insert ? current_ : -1;
    int before = rowCount();
    checkBrowseMode(true);
    // A cancelled new row above the target shifts it up by one.
    if (rowCount() < before && insertedRow >= 0 && insertedRow < row)
        --row;
    if (row < 0 || row >= rowCount())
        throw DataError("Record index out of range");
    setCurrent(row);
    eof_ = bof_ = false;
}

int MemTable::recordCount() const {
    if (!active())
        return 0;
    // A new row sits in rows_ from insert onward but counts as a record only once it is stored.
    return rowCount() - (state_ == TableState::Insert ? 1 : 0);
}

void MemTable::checkBrowseMode(bool askObservers) {
    if (!editing())
        return;
    if (askObservers)
        notify([](TableObserver* o) { o->handOverPendingInput(); });
    if (!editing()) // an observer may have ended the edit itself
        return;
    // An edit with no field set is cancelled, so an untouched new row vanishes rather than being
    // stored.
    if (modified_)
        storePending();
    else
        cancel();
}

void MemTable::storePending() {
    int row = current_;
    if (state_ == TableState::Insert) {
        // A new row may carry a RecId proposed through field 0; the row gets the larger of it and
        // the next number. Example: counter 5 gives 6, or 10 if 10 was proposed, or still 6 if 3
        // was. Stored rows are thus numbered from 1, and a refusal leaves the row in insert state.
        std::int32_t own = 0;
        if (auto* id = std::get_if<std::int32_t>(&pending_.front()))
            own = *id;
        if (own <= recIdCounter_ && recIdCounter_ == std::numeric_limits<std::int32_t>::max())
            throw DataError("No record number left for a new row");
        recIdCounter_ = own > recIdCounter_ ? own : recIdCounter_ + 1;
        pending_.front() = recIdCounter_;
    }
    // Swapping keeps the pending buffer's storage for the next edit.
    rows_.at(static_cast<std::size_t>(row)).swap(pending_);
    state_ = TableState::Browse;
    modified_ = false;
    notify([row](TableObserver* o) { o->rowChanged(row); });
    notify([](TableObserver* o) { o->stateChanged(); });
}

void MemTable::startNewRow(int position) {
    // rowAboutToBeInserted comes before rows_ changes and rowInserted after, so observers can keep
    // their own row indexes in step.
    notify([position](TableObserver* o) { o->rowAboutToBeInserted(position); });
    // The stored row stays empty until it is posted; until then it shows the pending values. The
    // observers hear of it before the edit begins, while every other row still reads as it did.
    rows_.insert(rows_.begin() + position, Record{});
    notify([position](TableObserver* o) { o->rowInserted(position); });
    pending_.assign(fields_.size(), FieldValue{});
    state_ = TableState::Insert;
    modified_ = false;
    eof_ = bof_ = false;
    setCurrent(position, Announce::Always);
    notify([](TableObserver* o) { o->stateChanged(); });
}

void MemTable::insert() {
    checkActive();
    checkBrowseMode(true);
    // The new row goes in before the current row, or at the top when there is none.
    startNewRow(current_ < 0 ? 0 : current_);
}

void MemTable::append() {
    checkActive();
    checkBrowseMode(true);
    startNewRow(rowCount());
}

void MemTable::edit() {
    checkActive();
    if (editing())
        return;
    if (current_ < 0)
        throw DataError("Cannot edit an empty dataset");
    pending_ = rows_.at(static_cast<std::size_t>(current_));
    state_ = TableState::Edit;
    modified_ = false;
    notify([](TableObserver* o) { o->stateChanged(); });
}

void MemTable::post() {
    checkActive();
    if (!editing())
        throw DataError("Dataset not in edit or insert mode");
    notify([](TableObserver* o) { o->handOverPendingInput(); });
    // An observer that posted or cancelled while handing over its input ends the post here.
    if (!editing())
        return;
    // A post stores the row even when no field was set.
    storePending();
}

void MemTable::cancel() {
    if (!editing())
        return;
    int row = current_;
    bool wasInsert = state_ == TableState::Insert;
    if (wasInsert)
        notify([row](TableObserver* o) { o->rowAboutToBeRemoved(row); });
    state_ = TableState::Browse;
    modified_ = false;
    pending_.clear();
    if (wasInsert) {
        rows_.erase(rows_.begin() + row);
        notify([row](TableObserver* o) { o->rowRemoved(row); });
        // The current row keeps its index or falls back to the last row, -1 when none is left.
        // Example: a new row at 4 of 5 rows is removed and row 3 becomes current.
        setCurrent(std::min(row, rowCount() - 1), Announce::Always);
    } else {
        notify([row](TableObserver* o) { o->rowChanged(row); });
    }
    notify([](TableObserver* o) { o->stateChanged(); });
}

void MemTable::settleEdit() {
    // Settles the same way as navigation, but without sending handOverPendingInput first.
    checkBrowseMode(false);
}

std::int32_t MemTable::recIdAt(int row) const {
    const Record& record = rows_.at(static_cast<std::size_t>(row));
    if (record.empty()) // a new row: numbered when it is stored
        return 0;
    if (auto* id = std::get_if<std::int32_t>(&record.front()))
        return *id;
    return 0;
}

// A linear search; since stored rows are numbered from 1 up, asking for 0 finds the unstored new
// row, if any.
std::optional<int> MemTable::rowOfRecId(std::int32_t recId) const {
    for (int row = 0; row < rowCount(); ++row)
        if (recIdAt(row) == recId)
            return row;
    return std::nullopt;
}

void MemTable::setCurrentValue(int fieldIndex, const FieldValue& value) {
    checkActive();
    if (!editing())
        throw DataError("Dataset not in edit or insert mode");
    // RecId may be written only for a new row, where it proposes the number storePending gives it.
    if (fieldIndex == 0 && state_ != TableState::Insert)
        throw DataError("Field 'RecId' cannot be modified");
    pending_.at(static_cast<std::size_t>(fieldIndex)) = value;
    // Any write marks the row modified, even one that leaves the value as it was, so it is stored
    // rather than cancelled.
    modified_ = true;
    int row = current_;
    notify([row](TableObserver* o) { o->rowChanged(row); });
}

void MemTable::setCurrentValues(const MemTable& source,
                                const std::vector<std::pair<int, int>>& fields) {
    checkActive();
    if (!editing())
        throw DataError("Dataset not in edit or insert mode");
    if (fields.empty())
        return;
    // Pairs are (source index, own index), applied in order; a refused RecId pair leaves the pairs
    // before it already copied.
    for (const auto& [from, to] : fields) {
        if (to == 0 && state_ != TableState::Insert)
            throw DataError("Field 'RecId' cannot be modified");
        pending_.at(static_cast<std::size_t>(to)) = source.currentValue(from);
        modified_ = true;
    }
    const int row = current_;
    notify([row](TableObserver* o) { o->rowChanged(row); });
}

void MemTable::addObserver(TableObserver* observer) {
    // Adding twice keeps one entry, so one removeObserver detaches it.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void MemTable::removeObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void MemTable::suspendNotifications() {
    ++suspendedCount_;
}

void MemTable::resumeNotifications() {
    if (suspendedCount_ == 0)
        return;
    // Events dropped while suspended are not replayed; the outermost resume sends one tableChanged
    // so observers reload everything. An unmatched resume is ignored.
    if (--suspendedCount_ == 0)
        notify([](TableObserver* o) { o->tableChanged(); });
}

template <typename Event> void MemTable::notify(Event event) {
    if (suspendedCount_ > 0 || observers_.empty())
        return;
    // notifyingDepth_ counts nested notify calls for as long as they run, also when an observer
    // throws.
    struct Depth {
        int& depth;
        explicit Depth(int& d)
            : depth(d) {
            ++depth;
        }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(notifyingDepth_);
    // An observer may unsubscribe while it is being told.
    std::vector<TableObserver*> current = observers_;
    // Observers added during the round are not told this event; those removed before their turn
    // are skipped.
    for (TableObserver* o : current)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            event(o);
}

} // namespace table
