#pragma once

#include "DataLink.h"

#include "table/FieldValue.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace table {
class Field;
class MemTable;
} // namespace table

namespace grid {

// The rows of an in-memory table in stored order, one model column per declared grid column.
// It hears the table's notifications from the data source, before the view does (TableView.h),
// and turns each into Qt's: an insertion or removal the table announces before and after is
// begun and ended with it. The row count it reports is the one the views were last told, so a
// table changed while its observers are suspended is read safely until the one refresh on
// resume.
class TableModel : public QAbstractTableModel, public DataLink {
    Q_OBJECT
public:
    enum Role {
        // The raw value for sorting: a number, a text, or nothing for an empty value.
        SortValueRole = Qt::UserRole + 1,
        // A RowState, for the row indicator (vertical header data).
        RowStateRole,
        // The most characters (code points) a text cell takes; 0 when there is no limit, nothing
        // for a number cell.
        TextLimitRole,
        // What names a row for whoever cannot see it (vertical header data): the text of its
        // first declared text column (a unit type's name); empty where there is none.
        RowNameRole,
    };
    enum RowState { OtherRow, CurrentRow, EditedRow, InsertedRow };

    struct ColumnDeclaration {
        QString caption;
        QString fieldName;
        bool editable = true;
    };

    explicit TableModel(QObject* parent = nullptr);

    table::MemTable* table() const { return table_; }
    // Throws table::DataError when the table lacks a declared column's field; nothing changes
    // then.
    void setTable(table::MemTable* table);
    void addColumn(const ColumnDeclaration& declared);
    // The field a column shows, or null while there is no table.
    table::Field* field(int column) const;
    bool isNumeric(int column) const;

    // DataLink
    void tableChanged() override;
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void currentChanged(int row) override;
    void stateChanged() override;
    void unbound() noexcept override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Whether a cell can be written now: its column is editable and its row is the table's
    // current row (writing never moves the cursor).
    bool writable(const QModelIndex& index) const;
    // The one way a cell is written: sets the cell's field from text, as the user typed it,
    // putting the row into the edit state first. Throws the field's refusal (table::DataError),
    // the field keeping its value, and a DataError for a cell that is not writable.
    void setFieldText(const QModelIndex& index, const QString& text);
    // setFieldText for Qt's views: a refusal goes to the error box and gives false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<int> resolveFields(const table::MemTable* table) const;
    int resolveField(const table::MemTable* table, const QString& fieldName) const;
    void reload();
    bool readable(int row) const;
    const table::FieldValue& valueAt(int row, int fieldIndex) const noexcept;
    RowState rowState(int row) const;
    QString rowName(int row) const;
    void announceRow(int row);

    table::MemTable* table_ = nullptr;
    int rows_ = 0;
    // The row whose insertion or removal the views were told of as beginning, until it ends.
    int inserting_ = -1;
    int removing_ = -1;
    int announcedCurrent_ = -1;
    std::vector<ColumnDeclaration> columns_;
    std::vector<int> fieldIndexes_;
};

} // namespace grid
