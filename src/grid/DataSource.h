#pragma once

#include "table/TableObserver.h"

#include <QObject>

#include <vector>

namespace table {
class MemTable;
}

namespace grid {

class DataLink;

// Binds one in-memory table to what shows it: it watches the table and passes every notification
// on to its links, in the order they were linked (a table view links its model first, then
// itself).
//
// While a notification is being delivered a view follows the table; it never steers it then (a
// calculation walking the table would otherwise read rows the view chose).
class DataSource : public QObject, private table::TableObserver {
    Q_OBJECT
public:
    explicit DataSource(table::MemTable& table, QObject* parent = nullptr);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    // Null once the table has been destroyed.
    table::MemTable* table() const { return table_; }

    void addLink(DataLink* link);
    void removeLink(DataLink* link);

private:
    void tableChanged() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void currentChanged(int row) override;
    void stateChanged() override;
    void handOverPendingInput() override;
    void tableDestroyed() override;

    template <typename Event> void deliver(Event event);
    void unbindAll() noexcept;

    table::MemTable* table_;
    std::vector<DataLink*> links_;
};

} // namespace grid
