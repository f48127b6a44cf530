/*
 * Adapts an in-memory table to Qt's table model. Each declared column is resolved to one of the
 * table's field indexes, and cells are read from the table through those indexes. The table's
 * notifications arrive through the DataLink overrides. An insertion or removal announced before
 * and after is passed on as Qt's begin/end pair. Whenever the model's row count and the table's
 * disagree, the model falls back to a full reset. rows_ and announcedCurrent_ keep what the views
 * were last told, and every read is bounded by them. Writes go only through setFieldText, which
 * starts the table's edit first.
 */
#include "TableModel.h"

#include "CellValue.h"
#include "RowSpeech.h"

#include "application/Guard.h"
#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <string>

namespace grid {

TableModel::TableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

int TableModel::resolveField(const table::MemTable* table, const QString& fieldName) const {
    if (!table)
        return -1;
    // With no table every column resolves to -1, which field() treats as showing no field.
    return table->fieldByName(fieldName.toStdString()).index();
}

std::vector<int> TableModel::resolveFields(const table::MemTable* table) const {
    std::vector<int> indexes;
    indexes.reserve(columns_.size());
    for (const ColumnDeclaration& declared : columns_)
        indexes.push_back(resolveField(table, declared.fieldName));
    return indexes;
}

void TableModel::setTable(table::MemTable* table) {
    // Resolved before beginResetModel, so a lookup that throws leaves the table, the indexes and
    // the views untouched.
    std::vector<int> indexes = resolveFields(table);
    beginResetModel();
    table_ = table;
    fieldIndexes_ = std::move(indexes);
    // An inactive table shows zero rows, whatever it holds.
    rows_ = table_ && table_->active() ? table_->rowCount() : 0;
    announcedCurrent_ = table_ ? table_->currentRow() : -1;
    endResetModel();
}

void TableModel::addColumn(const ColumnDeclaration& declared) {
    // With no table yet this is -1; setTable resolves every column again.
    int fieldIndex = resolveField(table_, declared.fieldName);
    int column = static_cast<int>(columns_.size());
    beginInsertColumns({}, column, column);
    columns_.push_back(declared);
    fieldIndexes_.push_back(fieldIndex);
    endInsertColumns();
}

table::Field* TableModel::field(int column) const {
    if (!table_ || column < 0 || column >= static_cast<int>(fieldIndexes_.size()))
        return nullptr;
    int index = fieldIndexes_[static_cast<std::size_t>(column)];
    // Rejects the -1 of a column added while there was no table, and any index past the table's
    // fields.
    if (index < 0 || index >= table_->fieldCount())
        return nullptr;
    return &table_->field(index);
}

bool TableModel::isNumeric(int column) const {
    const table::Field* f = field(column);
    return f && f->isNumeric();
}

void TableModel::reload() {
    beginResetModel();
    rows_ = table_ && table_->active() ? table_->rowCount() : 0;
    announcedCurrent_ = table_ ? table_->currentRow() : -1;
    // A reset ends any half-told insertion or removal, so its later after-notification finds no
    // match and reloads instead of ending a superseded begin.
    inserting_ = removing_ = -1;
    endResetModel();
}

void TableModel::tableChanged() {
    reload();
}

void TableModel::unbound() noexcept {
    application::guarded([this] { setTable(nullptr); });
}

// The table says before and after; should the two not match what the views were told, they are
// told everything anew.
void TableModel::rowAboutToBeInserted(int row) {
    // Begins only while model and table agree before the change; row == rows_ is an append. With
    // rows_ 5, row 5 begins and row 6 is skipped, and rowInserted then reloads.
    if (!table_ || row < 0 || row > rows_ || table_->rowCount() != rows_)
        return;
    beginInsertRows({}, row, row);
    inserting_ = row;
}

void TableModel::rowInserted(int row) {
    if (inserting_ != row) {
        reload();
        return;
    }
    inserting_ = -1;
    ++rows_;
    // The announced current shifts with the rows after it: current 3 with an insertion at 3
    // becomes 4.
    if (announcedCurrent_ >= row)
        ++announcedCurrent_;
    endInsertRows();
    // The table must now hold exactly the rows the views were told of, or they are told everything
    // anew.
    if (!table_ || table_->rowCount() != rows_)
        reload();
}

void TableModel::rowAboutToBeRemoved(int row) {
    if (!table_ || row < 0 || row >= rows_ || table_->rowCount() != rows_)
        return;
    beginRemoveRows({}, row, row);
    removing_ = row;
}

void TableModel::rowRemoved(int row) {
    if (removing_ != row) {
        reload();
        return;
    }
    removing_ = -1;
    --rows_;
    // Removing the announced row leaves none announced; current 4 with row 2 removed becomes 3.
    if (announcedCurrent_ == row)
        announcedCurrent_ = -1;
    else if (announcedCurrent_ > row)
        --announcedCurrent_;
    endRemoveRows();
    if (!table_ || table_->rowCount() != rows_)
        reload();
}

void TableModel::rowChanged(int row) {
    if (row < 0 || row >= rows_ || columns_.empty())
        return;
    // Repaints every cell of the row, then its vertical header, whose indicator and spoken text
    // read the row's values.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    announceRow(row);
}

void TableModel::currentChanged(int) {
    // The argument is ignored; the table's own current row is compared with the one last
    // announced.
    int current = table_ ? table_->currentRow() : -1;
    if (current == announcedCurrent_)
        return;
    int previous = announcedCurrent_;
    announcedCurrent_ = current;
    // Both the row left and the row reached repaint their indicator; announceRow skips -1 and rows
    // past rows_.
    announceRow(previous);
    announceRow(current);
}

void TableModel::stateChanged() {
    // The table's state changes only the current row's indicator (see rowState).
    announceRow(announcedCurrent_);
}

void TableModel::announceRow(int row) {
    if (row >= 0 && row < rows_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool TableModel::readable(int row) const {
    // Both counts bound the row, since either may be the smaller while the table changes
    // unannounced.
    return table_ && table_->active() && row >= 0 && row < rows_ && row < table_->rowCount();
}

TableModel::RowState TableModel::rowState(int row) const {
    // Only the table's current row gets a state other than OtherRow.
    if (!readable(row) || row != table_->currentRow())
        return OtherRow;
    switch (table_->state()) {
    case table::TableState::Edit:
        return EditedRow;
    case table::TableState::Insert:
        return InsertedRow;
    default:
        return CurrentRow;
    }
}

// Nothing read for a view may throw into Qt. A value the table cannot give reads empty: a row it
// inserts away from its cursor (appended, or the first row of an empty table) has none while
// the views are told of it, and empty is what a new row holds.
const table::FieldValue& TableModel::valueAt(int row, int fieldIndex) const noexcept {
    // Static, so the reference returned outlives the call.
    static const table::FieldValue empty;
    try {
        return table_->valueAt(row, fieldIndex);
    } catch (...) {
        return empty;
    }
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !readable(index.row()))
        return {};
    const table::Field* f = field(index.column());
    if (!f)
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display text comes from the same value used for sorting.
        return shownText(sortValue(valueAt(row, f->index())));
    case SortValueRole:
        return sortValue(valueAt(row, f->index()));
    case Qt::TextAlignmentRole:
        return QVariant(
            static_cast<int>((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case TextLimitRole:
        // A text cell's limit is its field definition's size.
        return f->isNumeric() ? QVariant() : QVariant(f->def().size);
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return columns_[static_cast<std::size_t>(section)].caption;
        // Views open in stored order; the first click on a header sorts ascending.
        if (role == Qt::InitialSortOrderRole)
            return QVariant(static_cast<int>(Qt::AscendingOrder));
        return {};
    }
    // Vertical sections are bounded by the rows the views were told of.
    if (section < 0 || section >= rows_)
        return {};
    RowState state = rowState(section);
    switch (role) {
    case Qt::DisplayRole:
        // The row indicator draws its marks; a row number would only widen it.
        return QString();
    case RowStateRole:
        return QVariant(static_cast<int>(state));
    case RowNameRole:
        return rowName(section);
    case Qt::AccessibleTextRole:
        // The row, and what the painted mark says, for whoever cannot see them.
        return rowSpeech(rowName(section), state);
    default:
        return {};
    }
}

QString TableModel::rowName(int row) const {
    if (!readable(row))
        return {};
    // Columns are scanned in declared order, not the view's order; the first text field wins, and
    // a table with none names no row.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const table::Field* f = field(static_cast<int>(c));
        if (f && !f->isNumeric())
            return shownText(sortValue(valueAt(row, f->index())));
    }
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is selectable; it is editable only on a readable row, with a resolved field
    // and a column declared editable.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (readable(index.row()) && field(index.column()) &&
        columns_[static_cast<std::size_t>(index.column())].editable)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TableModel::writable(const QModelIndex& index) const {
    // table_ is dereferenced only once flags has found the cell editable, which needs a readable
    // row and so a table.
    return (flags(index) & Qt::ItemIsEditable) && index.row() == table_->currentRow();
}

void TableModel::setFieldText(const QModelIndex& index, const QString& text) {
    if (!writable(index))
        throw table::DataError("Cannot modify a row that is not the current row");
    table::Field* f = field(index.column());
    const std::string utf8 = text.toStdString();
    // A second cell written on the same row joins the edit already open.
    if (!table_->editing())
        table_->edit();
    f->setAsText(utf8);
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !writable(index))
        return false;
    // Any refusal thrown by setFieldText is caught here and yields false.
    return application::guarded([&] { setFieldText(index, value.toString()); });
}

} // namespace grid
