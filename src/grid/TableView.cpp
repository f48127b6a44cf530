#include "TableView.h"

#include "CellDelegate.h"
#include "CellEditor.h"
#include "ColumnHeader.h"
#include "CursorSelectionModel.h"
#include "DataLink.h"
#include "DataSource.h"
#include "OpenCell.h"
#include "ProxyModel.h"
#include "RowIndicator.h"
#include "TableModel.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "table/MemTable.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace grid {

// The table's notifications reach the view here, each after the model has taken it in (the model
// is linked to the data source first): the rows the view shows are the table's by then. While
// one is handled, the view follows the table.
class TableView::Link : public DataLink {
public:
    explicit Link(TableView& view)
        : view_(view) {}

    void tableChanged() override {
        follow([this] { view_.showRefilledTable(); });
    }
    void rowInserted(int) override {
        follow([this] { view_.afterRowsChanged(); });
    }
    void rowRemoved(int) override {
        follow([this] { view_.afterRowsChanged(); });
    }
    void currentChanged(int) override {
        follow([this] { view_.followTableCursor(); });
    }
    void stateChanged() override {
        follow([this] { view_.followTableState(); });
    }
    void handOverPendingInput() override {
        follow([this] { view_.openCell_->handOver(); });
    }
    void unbound() override {
        follow([this] { view_.forgetDataSource(); });
    }

private:
    template <typename Handler> void follow(Handler handler) {
        const QScopedValueRollback<bool> following(view_.followingTable_, true);
        handler();
    }

    TableView& view_;
};

TableView::UserInput::UserInput(TableView& view)
    : view_(view)
    , outermost_(!view.userInput_) {
    view_.userInput_ = true;
}

TableView::UserInput::~UserInput() {
    if (!outermost_)
        return;
    view_.userInput_ = false;
    application::guarded([this] { view_.pinEditedRow(); });
}

TableView::TableView(QWidget* parent)
    : QTableView(parent)
    , link_(std::make_unique<Link>(*this)) {
    model_ = new TableModel(this);
    proxy_ = new ProxyModel(this);
    proxy_->setSourceModel(model_);
    openCell_ = std::make_unique<OpenCell>(*model_, *proxy_, static_cast<OpenCellHost&>(*this));

    header_ = new ColumnHeader(this);
    setHorizontalHeader(header_);
    indicator_ = new RowIndicator(this);
    setVerticalHeader(indicator_);

    QTableView::setModel(proxy_);
    QItemSelectionModel* standard = selectionModel();
    cursor_ = new CursorSelectionModel(proxy_, this);
    setSelectionModel(cursor_);
    delete standard;
    cursor_->setGate([this](const QModelIndex& target) { return allowCurrentChange(target); });

    delegate_ = new CellDelegate(*openCell_, this);
    setItemDelegate(delegate_);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Turned on only now that the header has no sort column: the rows open in stored order.
    setSortingEnabled(true);
    setAccessibleName(QStringLiteral("Data grid"));

    application::connectGuarded(cursor_, &QItemSelectionModel::currentRowChanged, this,
                                [this] { emit navigationStateChanged(); });
    application::connectGuarded(proxy_, &QAbstractItemModel::rowsInserted, this,
                                [this] { afterShownRowsChanged(); });
    application::connectGuarded(proxy_, &QAbstractItemModel::rowsRemoved, this,
                                [this] { afterShownRowsChanged(); });
    application::connectGuarded(proxy_, &QAbstractItemModel::layoutChanged, this,
                                [this] { afterShownRowsChanged(); });
    application::connectGuarded(proxy_, &QAbstractItemModel::modelReset, this,
                                [this] { afterShownRowsChanged(); });
    // The rows are read anew: an open cell is abandoned while its row is still there.
    application::connectGuarded(model_, &QAbstractItemModel::modelAboutToBeReset, this,
                                [this] { openCell_->abandon(); });
}

TableView::~TableView() {
    // Our children outlive this part of the view; nothing of theirs may call back into it.
    proxy_->disconnect(this);
    model_->disconnect(this);
    cursor_->disconnect(this);
    indicator_->disconnect(this);
    if (source_) {
        source_->removeLink(model_);
        source_->removeLink(link_.get());
    }
}

void TableView::setDataSource(DataSource* source) {
    if (source == source_)
        return;
    openCell_->abandon();
    model_->setTable(source ? source->table() : nullptr);
    if (source_) {
        source_->removeLink(model_);
        source_->removeLink(link_.get());
    }
    source_ = source;
    // The model first: the view hears of a change once its rows are the table's.
    if (source_) {
        source_->addLink(model_);
        source_->addLink(link_.get());
    }
    pinEditedRow();
    showTableCurrentRow();
    emit navigationStateChanged();
}

table::MemTable* TableView::table() const {
    return source_ ? source_->table() : nullptr;
}

Column* TableView::addColumn(const QString& caption, const QString& fieldName, int width,
                             Editing editing) {
    const bool editable = editing == Editing::Allowed;
    const int index = model_->columnCount();
    model_->addColumn({caption, fieldName, editable});
    auto* column = new Column(*header_, index, caption, fieldName, width, editable, this);
    column->setObjectName(objectName() + QStringLiteral("Column") + QString::number(index + 1));
    columns_.push_back(column);
    header_->declareWidth(index, width);
    keepACurrentCell();
    return column;
}

Column* TableView::column(int index) const {
    if (index < 0 || index >= columnCount())
        return nullptr;
    return columns_[static_cast<std::size_t>(index)];
}

// --- rows as shown ---------------------------------------------------------------------------

bool TableView::editing() const {
    const table::MemTable* t = table();
    return t && t->editing();
}

// --- the current cell ------------------------------------------------------------------------

int TableView::preferredColumn() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return current.column();
    if (preferredColumn_ >= 0 && preferredColumn_ < proxy_->columnCount())
        return preferredColumn_;
    const int first = header_->logicalIndex(0);
    return first >= 0 ? first : 0;
}

void TableView::setViewCurrent(const QModelIndex& index) {
    const QScopedValueRollback<bool> following(followingTable_, true);
    cursor_->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// The view's current cell on the table's current row, if the view shows that row.
void TableView::showTableCurrentRow() {
    const table::MemTable* t = table();
    const int row = t ? t->currentRow() : -1;
    QModelIndex target;
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0)
        target = proxy_->mapFromSource(model_->index(row, preferredColumn()));
    if (!target.isValid()) {
        keepACurrentCell();
        return;
    }
    if (target != currentIndex())
        setViewCurrent(target);
    else
        cursor_->select(target, QItemSelectionModel::ClearAndSelect);
}

// A view without a current cell can crash a screen reader asking for it.
void TableView::keepACurrentCell() {
    if (currentIndex().isValid() || proxy_->rowCount() == 0 || proxy_->columnCount() == 0)
        return;
    setViewCurrent(proxy_->index(0, preferredColumn()));
}

// Runs before the current cell changes. Only the user's own moves in the grid go further: an
// open cell is handed over (a refusal keeps the cursor), then the table moves to the new row.
bool TableView::allowCurrentChange(const QModelIndex& target) noexcept {
    const table::MemTable* t = table();
    if (!userInput_ || followingTable_ || (t && t->notifying()))
        return true;
    if (!target.isValid())
        return false;
    const QScopedValueRollback<bool> following(followingTable_, true);
    const QPersistentModelIndex persistentTarget(target);
    if (openCell_->isOpen() && persistentTarget != openCell_->index() && !openCell_->confirm())
        return false;
    if (!persistentTarget.isValid())
        return false;
    preferredColumn_ = persistentTarget.column();
    return application::guarded(
        [&] { moveTableToRow(proxy_->mapToSource(persistentTarget).row()); });
}

void TableView::moveTableToRow(int row) {
    table::MemTable* t = table();
    if (!t || !t->active())
        return;
    if (row >= 0 && row != t->currentRow())
        t->moveTo(row);
}

void TableView::afterShownRowsChanged() noexcept {
    application::guarded([&] {
        showTableCurrentRow();
        emit navigationStateChanged();
    });
}

// --- the table's notifications ---------------------------------------------------------------

void TableView::showRefilledTable() {
    pinEditedRow();
    showTableCurrentRow();
    emit navigationStateChanged();
}

void TableView::afterRowsChanged() {
    pinEditedRow();
    keepACurrentCell();
    emit navigationStateChanged();
}

void TableView::followTableCursor() {
    // The editor belongs to the row the table left: its text was handed over if the table asked.
    openCell_->abandon();
    pinEditedRow();
    showTableCurrentRow();
    const QModelIndex current = currentIndex();
    if (current.isValid())
        scrollTo(current);
    emit navigationStateChanged();
}

void TableView::followTableState() {
    // The table ended the edit itself (a post, a cancel, a copy settling it): the stored values
    // show, not the open cell.
    if (!editing())
        openCell_->abandon();
    pinEditedRow();
    emit navigationStateChanged();
}

// The row being edited stays shown under a filter until its edit ends: it must not vanish while
// the user types into it, nor leave the navigator's post and cancel acting on a row nobody sees.
// While the user's input is handled, a row whose edit ended stays pinned until the input is done:
// Qt's view goes on using the indexes of the rows as they were shown when the input began, and
// a row leaving the view under it would leave those indexes pointing past the rows shown.
void TableView::pinEditedRow() {
    std::vector<int> rows;
    const table::MemTable* t = table();
    if (t && t->editing() && t->currentRow() >= 0 && t->currentRow() < model_->rowCount())
        rows.push_back(t->currentRow());
    if (userInput_)
        for (const int row : proxy_->pinnedRows())
            if (row < model_->rowCount() && std::find(rows.begin(), rows.end(), row) == rows.end())
                rows.push_back(row);
    proxy_->pinRows(std::move(rows));
}

// The model has let the table go already (its rows are gone, and with them an open cell).
void TableView::forgetDataSource() noexcept {
    openCell_->abandon();
    source_ = nullptr;
    proxy_->pinRows({});
    emit navigationStateChanged();
}

// --- the open cell ---------------------------------------------------------------------------

void TableView::releaseEditor(QWidget* editor) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TableView::hasKeyboard() const {
    return hasFocus();
}

void TableView::moveAcross(int step) {
    const UserInput input(*this);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    int visual = header_->visualIndex(current.column()) + step;
    while (visual >= 0 && visual < header_->count() &&
           header_->isSectionHidden(header_->logicalIndex(visual)))
        visual += step;
    if (visual < 0 || visual >= header_->count())
        return;
    setCurrentIndex(proxy_->index(current.row(), header_->logicalIndex(visual)));
}

bool TableView::typeIntoCell(const QModelIndex& shown, const QString& text) {
    const UserInput input(*this);
    if (!shown.isValid() || openCell_->isOpen())
        return false;
    const QPersistentModelIndex cell(shown);
    if (cell != currentIndex())
        setCurrentIndex(cell);
    if (!cell.isValid() || cell != currentIndex() || !edit(cell, EditKeyPressed, nullptr) ||
        !openCell_->isOpen())
        return false;
    openCell_->typeText(text);
    return true;
}

bool TableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (openCell_->isOpen()) {
        if (index != openCell_->index())
            return false;
        // The view had the keyboard while its cell was open: the key belongs to the cell.
        openCell_->forwardKey(event);
        return true;
    }
    const bool byUser = trigger == AnyKeyPressed || trigger == DoubleClicked ||
                        trigger == EditKeyPressed || trigger == SelectedClicked ||
                        trigger == AllEditTriggers;
    if (!byUser)
        return QTableView::edit(index, trigger, event);
    if (!index.isValid() || index != currentIndex() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    const QPersistentModelIndex safe(index);
    // Where the table's current row is filtered out, the view's current row is another one.
    if (!application::guarded([&] { moveTableToRow(proxy_->mapToSource(safe).row()); }) ||
        !safe.isValid())
        return false;
    if (!QTableView::edit(safe, trigger, event))
        return false;
    // Qt leaves the keyboard with the view for a cell it opened for a composition, and keeps
    // doing so for the cells opened after it: a cell the user opens takes the keyboard, unless an
    // input method is delivering (inputMethodEvent).
    QLineEdit* line = openCell_->editor();
    if (line && !inInputMethod_ && hasFocus())
        line->setFocus(Qt::OtherFocusReason);
    return true;
}

// Only Qt itself closes an editor through here (its current cell moved for a reason of its
// own): the text is abandoned. The delegate reports the user's keys to the open cell instead.
void TableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    if (editor && editor == openCell_->editor()) {
        openCell_->abandon();
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableView::commitData(QWidget*) {
    // Open cells are handed over by OpenCell::handOver only (see CellDelegate::setModelData).
}

// --- the user's input ------------------------------------------------------------------------

bool TableView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (editing() || openCell_->isOpen())) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TableView::keyPressEvent(QKeyEvent* event) {
    const UserInput input(*this);
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && openCell_->isOpen()) {
        // The view has the focus while its cell is open only after a refusal or a focus change.
        switch (event->key()) {
        case Qt::Key_Escape:
            // During a composition, Escape drops the composition only.
            if (auto* cell = qobject_cast<CellEditor*>(openCell_->editor());
                cell && cell->composing())
                cell->cancelComposition();
            else
                openCell_->abandon();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openCell_->confirm();
            event->accept();
            return;
        default:
            break;
        }
    }
    if (plain && event->key() == Qt::Key_Escape && editing()) {
        table::MemTable* t = table();
        application::guarded([&] { t->cancel(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    const UserInput input(*this);
    QTableView::mousePressEvent(event);
}

// Dragging would make every row passed over current in turn; the grid has no range to select.
void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    const UserInput input(*this);
    QTableView::mouseReleaseEvent(event);
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const UserInput input(*this);
    QTableView::mouseDoubleClickEvent(event);
}

// What an input method sends goes into the current cell as typed keys do: a commit or a
// composition opens the cell and puts its text there, never moving the keyboard meanwhile (see
// OpenCell::forwardInputMethod). Qt opens a cell without taking the keyboard only for a
// composition, and drops a commit that comes to a closed cell: a commit opens the cell as the
// start of a composition of its own text, which the commit then ends.
void TableView::inputMethodEvent(QInputMethodEvent* event) {
    const UserInput input(*this);
    const QScopedValueRollback<bool> delivering(inInputMethod_, true);
    if (openCell_->isOpen()) {
        openCell_->forwardInputMethod(event);
        return;
    }
    const QString commit = event->commitString();
    if (commit.isEmpty() && event->preeditString().isEmpty()) {
        event->ignore();
        return;
    }
    if (commit.isEmpty()) {
        QTableView::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent opening(commit, {});
    QTableView::inputMethodEvent(&opening);
    if (openCell_->isOpen())
        openCell_->forwardInputMethod(event);
    else
        event->ignore();
}

// While the view keeps the keyboard for an open cell, the input method asks about the cell.
QVariant TableView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QLineEdit* line = openCell_->editor();
    if (!line)
        return QTableView::inputMethodQuery(query);
    QVariant answer = line->inputMethodQuery(query);
    if (answer.typeId() == QMetaType::QRect) {
        const QRect rect = answer.toRect();
        answer = QRect(line->mapTo(this, rect.topLeft()), rect.size());
    } else if (answer.typeId() == QMetaType::QRectF) {
        const QRectF rect = answer.toRectF();
        answer = QRectF(line->mapTo(this, rect.topLeft()), rect.size());
    }
    return answer;
}

void TableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Coming back to the grid (Tab, a click) finds the cell still open.
    openCell_->refocus();
}

// Typing into a cell that cannot be edited does nothing: no jumping to a matching row.
void TableView::keyboardSearch(const QString&) {}

} // namespace grid
