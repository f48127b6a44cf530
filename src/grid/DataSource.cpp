/*
 * Fans each table notification out to the registered links, and detaches everything when either
 * side goes away. The source observes the table from construction on; deliver copies the link list
 * for each event, and unbindAll empties the list before telling each link unbound.
 */
#include "DataSource.h"

#include "DataLink.h"

#include "table/MemTable.h"

#include <algorithm>

namespace grid {

DataSource::DataSource(table::MemTable& table, QObject* parent)
    : QObject(parent)
    , table_(&table) {
    table_->addObserver(this);
}

DataSource::~DataSource() {
    // Null when the table was destroyed first, in which case the table is not touched.
    if (table_)
        table_->removeObserver(this);
    table_ = nullptr;
    unbindAll();
}

void DataSource::addLink(DataLink* link) {
    // Null and already-linked pointers are ignored, so each link hears each event once.
    if (link && std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

template <typename Event> void DataSource::deliver(Event event) {
    // A link may unlink itself while it is being told.
    std::vector<DataLink*> current = links_;
    for (DataLink* link : current)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            event(link);
}

void DataSource::unbindAll() noexcept {
    // Emptied before any link is told, so a link calling removeLink from unbound finds nothing to
    // erase.
    std::vector<DataLink*> current = std::move(links_);
    links_.clear();
    for (DataLink* link : current)
        link->unbound();
}

void DataSource::tableChanged() {
    deliver([](DataLink* l) { l->tableChanged(); });
}

void DataSource::rowAboutToBeInserted(int row) {
    deliver([row](DataLink* l) { l->rowAboutToBeInserted(row); });
}

void DataSource::rowAboutToBeRemoved(int row) {
    deliver([row](DataLink* l) { l->rowAboutToBeRemoved(row); });
}

void DataSource::rowInserted(int row) {
    deliver([row](DataLink* l) { l->rowInserted(row); });
}

void DataSource::rowRemoved(int row) {
    deliver([row](DataLink* l) { l->rowRemoved(row); });
}

void DataSource::rowChanged(int row) {
    deliver([row](DataLink* l) { l->rowChanged(row); });
}

void DataSource::currentChanged(int row) {
    deliver([row](DataLink* l) { l->currentChanged(row); });
}

void DataSource::stateChanged() {
    deliver([](DataLink* l) { l->stateChanged(); });
}

void DataSource::handOverPendingInput() {
    deliver([](DataLink* l) { l->handOverPendingInput(); });
}

void DataSource::tableDestroyed() {
    // Cleared first, so table() is already null when the links are told.
    table_ = nullptr;
    unbindAll();
}

} // namespace grid
