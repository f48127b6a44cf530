#pragma once

#include "Column.h"
#include "DataSource.h"
#include "OpenCell.h"

#include <QPointer>
#include <QTableView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace table {
class MemTable;
}

namespace grid {

class CellDelegate;
class ColumnHeader;
class CursorSelectionModel;
class ProxyModel;
class RowIndicator;
class TableModel;

// The data-bound table view: shows the table of a data source through a sort/filter proxy, in
// the columns declared with addColumn, and keeps its current row and the table's current row
// the same.
//
// Who moves what: the view follows the table whenever the table's cursor moves, whoever moved
// it. It moves the table's cursor only for something the user does in the grid (a click, a
// key, the row indicator, the navigator), never while a table notification is being delivered
// and never because sorting or filtering rearranged the rows. If the table's current row is
// filtered out, it stays current in the table and the view keeps its current cell on a row it
// shows, so that a screen reader always finds a current cell.
//
// Keys, for the user: typing into an editable cell opens it with the typed text and puts the row
// into the edit state; F2 or a double click opens it with its text. In an open cell, Enter
// confirms the text and stays on the cell; Tab and Shift+Tab confirm it and go to the next or
// previous cell of the row; Up, Down, Page Up, Page Down and a click on another cell confirm it
// and go there. Escape abandons the cell's text (the field keeps its value); Escape again, with
// no cell open, cancels the row's edit and shows its stored values. Moving to another row posts
// the edited row, or cancels the edit when no field was set. A refused text leaves the cell open
// with that text and the cursor where it is. With no cell open, Tab leaves the grid. No key
// inserts or deletes a row.
//
// The open cell, its hand-over to the field and its refusals are OpenCell's; the clipboard's keys
// (GridClipboard), the filter's (FilterController) and the context menu (GridMenu) are watched
// from outside the view.
class TableView : public QTableView, private OpenCellHost {
    Q_OBJECT
public:
    // Marks what runs in answer to the user's input in the grid: only then does a change of the
    // current cell move the table's cursor. When the outermost input is done, rows whose edit
    // ended meanwhile stop being pinned (pinEditedRow). Whatever handles the user's input in the
    // grid from outside the view marks it too.
    class UserInput {
    public:
        explicit UserInput(TableView& view);
        ~UserInput();
        UserInput(const UserInput&) = delete;
        UserInput& operator=(const UserInput&) = delete;

    private:
        TableView& view_;
        bool outermost_;
    };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    table::MemTable* table() const;

    // Columns are shown in the order they are declared; the field is found by name. Throws
    // table::DataError if the data source's table has no such field.
    Column* addColumn(const QString& caption, const QString& fieldName,
                      int width = defaultNumberWidth, Editing editing = Editing::Allowed);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    Column* column(int index) const;

    TableModel* tableModel() const { return model_; }
    ProxyModel* proxyModel() const { return proxy_; }

    bool editing() const;
    // The column the user last chose: rows reached from outside the rows keep to it.
    int preferredColumn() const;
    RowIndicator* rowIndicator() const { return indicator_; }

    // The cell open for editing, if any: its text, its hand-over, its refusals.
    OpenCell& openCell() const { return *openCell_; }
    // Makes a shown cell current and opens it with `text` as if the user had typed it, not yet
    // confirmed. False when the cell cannot be opened.
    bool typeIntoCell(const QModelIndex& shown, const QString& text);
    // The one door through which the user's moves reach the table: moves the table's cursor to a
    // row of the model, settling the edit of the row it leaves. Throws what the table throws.
    void moveTableToRow(int row);

    void keyboardSearch(const QString& search) override;

signals:
    // The current row, the rows shown or the table's state changed: the navigator's buttons may
    // have to follow.
    void navigationStateChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;

private:
    class Link;

    // OpenCellHost
    void releaseEditor(QWidget* editor) override;
    void moveAcross(int step) override;
    bool hasKeyboard() const override;

    // The table's notifications, through the data source, after the model's.
    void showRefilledTable();
    void afterRowsChanged();
    void followTableCursor();
    void followTableState();
    void forgetDataSource() noexcept;

    bool allowCurrentChange(const QModelIndex& target) noexcept;

    void pinEditedRow();
    void showTableCurrentRow();
    void keepACurrentCell();
    void setViewCurrent(const QModelIndex& index);
    void afterShownRowsChanged() noexcept;

    std::unique_ptr<Link> link_;
    std::unique_ptr<OpenCell> openCell_;
    QPointer<DataSource> source_;
    TableModel* model_ = nullptr;
    ProxyModel* proxy_ = nullptr;
    CursorSelectionModel* cursor_ = nullptr;
    CellDelegate* delegate_ = nullptr;
    ColumnHeader* header_ = nullptr;
    RowIndicator* indicator_ = nullptr;
    std::vector<Column*> columns_;

    // Set while the user's input in the grid (a key, a click, the navigator, the row indicator)
    // is handled (UserInput).
    bool userInput_ = false;
    // Set while the view follows the table: a table notification is handled, the view puts its
    // current cell on the table's row, or a user's move is being carried out. Changes of the
    // current cell then only show; they never steer the table.
    bool followingTable_ = false;
    // The column the user last chose, for rows reached while the view had no current cell.
    int preferredColumn_ = -1;
    // Set while an input method's event to the view is handled: the keyboard must not move.
    bool inInputMethod_ = false;
};

} // namespace grid
