/*
 * Keeps one filter per column as (column, filter) pairs in the order they were set, and installs a
 * row predicate on the view's proxy model that keeps only rows every filter accepts. Each change
 * runs through apply and refilter, which update the proxy, the bar's text, the header buttons and
 * then emit changed. One FilterButton per header section is laid over the grid, and a click on it
 * opens a shared FilterList whose choice comes back through onChosen; its Custom entry opens a
 * CustomFilterDialog. Every change first asks the open cell to confirm, and a refusal leaves the
 * filters as they were.
 */
#include "FilterController.h"

#include "CustomFilterDialog.h"
#include "FilterBar.h"
#include "FilterButton.h"
#include "grid/CellValue.h"
#include "grid/ColumnHeader.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "table/Field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace grid {

// The view's horizontal header is dereferenced as a ColumnHeader, so it has to be one.
FilterController::FilterController(QWidget& grid, TableView& view, FilterBar& bar)
    : QObject(&grid)
    , grid_(grid)
    , view_(view)
    , header_(*qobject_cast<ColumnHeader*>(view.horizontalHeader()))
    , bar_(bar) {
    using application::connectGuarded;
    // A change in the section count creates or deletes buttons; resizes, moves, geometry changes
    // and scrolling only reposition them.
    connectGuarded(&header_, &QHeaderView::sectionCountChanged, this,
                   &FilterController::syncButtons);
    connectGuarded(&header_, &QHeaderView::sectionResized, this, &FilterController::placeButtons);
    connectGuarded(&header_, &QHeaderView::sectionMoved, this, &FilterController::placeButtons);
    connectGuarded(&header_, &QHeaderView::geometriesChanged, this,
                   &FilterController::placeButtons);
    connectGuarded(view_.horizontalScrollBar(), &QScrollBar::valueChanged, this,
                   &FilterController::placeButtons);
    connectGuarded(&header_, &ColumnHeader::hoveredSectionChanged, this,
                   &FilterController::updateButtons);
    connectGuarded(&bar_, &FilterBar::clearClicked, this, [this] {
        // The bar hides as it clears: the keyboard goes back to the rows, not on to the window's
        // next control.
        if (bar_.clearButton()->hasFocus())
            giveKeyboardToGrid();
        clear();
    });

    // eventFilter handles Resize, Show and Move from all three objects, Alt+Down from the view and
    // Hide from the grid.
    header_.viewport()->installEventFilter(this);
    view_.installEventFilter(this);
    grid_.installEventFilter(this);
    syncButtons();
}

// The installed predicate captures this, so dropping it keeps the proxy from calling accepts on a
// destroyed controller.
FilterController::~FilterController() {
    // The view outlives this by a moment (the grid deletes this first).
    view_.proxyModel()->setRowFilter({});
}

// A linear search; apply keeps at most one entry per column.
const ColumnFilter* FilterController::columnFilter(int column) const {
    for (const auto& [c, filter] : filters_)
        if (c == column)
            return &filter;
    return nullptr;
}

bool FilterController::setColumnFilter(int column, const ColumnFilter& filter) {
    return apply(column, filter);
}

bool FilterController::clearColumnFilter(int column) {
    return apply(column, std::nullopt);
}

// With no filters it returns true without consulting the open cell.
bool FilterController::clear() {
    if (filters_.empty())
        return true;
    if (!view_.openCell().confirm())
        return false;
    filters_.clear();
    refilter();
    return true;
}

bool FilterController::apply(int column, const std::optional<ColumnFilter>& filter) {
    // A column outside the model returns false and changes nothing.
    if (column < 0 || column >= view_.tableModel()->columnCount())
        return false;
    if (!view_.openCell().confirm())
        return false;
    const auto it = std::find_if(filters_.begin(), filters_.end(),
                                 [column](const auto& f) { return f.first == column; });
    // Replacing keeps the column's place in the order, and appending puts a new column last in the
    // bar's text; clearing a column that has no filter returns true without refiltering.
    if (filter && it != filters_.end())
        it->second = *filter;
    else if (filter)
        filters_.emplace_back(column, *filter);
    else if (it != filters_.end())
        filters_.erase(it);
    else
        return true;
    refilter();
    return true;
}

void FilterController::refilter() {
    ProxyModel* proxy = view_.proxyModel();
    if (filters_.empty())
        proxy->setRowFilter({});
    else
        proxy->setRowFilter([this](int sourceRow) { return accepts(sourceRow); });
    bar_.setText(text());
    updateButtons();
    emit changed();
}

// A row passes only if every filter accepts its SortValueRole value, the same role distinctValues
// lists; with no filters, every row passes.
bool FilterController::accepts(int sourceRow) const noexcept {
    const TableModel* model = view_.tableModel();
    for (const auto& [column, filter] : filters_)
        if (!filter.accepts(model->index(sourceRow, column).data(TableModel::SortValueRole)))
            return false;
    return true;
}

QString FilterController::text() const {
    QStringList parts;
    for (const auto& [column, filter] : filters_)
        parts << filter.describe(caption(column));
    // Two filters read "<first> AND <second>" in the order they were set; none gives an empty
    // string, which hides the bar.
    return parts.join(QStringLiteral(" AND "));
}

QString FilterController::caption(int column) const {
    return view_.tableModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Blank values are skipped; stable_sort then unique with compareValues keep the first of each run
// of equal values, so 3, 1, 3 becomes 1, 3.
std::vector<QVariant> FilterController::distinctValues(int column) const {
    const TableModel* model = view_.tableModel();
    std::vector<QVariant> values;
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariant v = model->index(row, column).data(TableModel::SortValueRole);
        if (!isBlankValue(v))
            values.push_back(std::move(v));
    }
    const auto less = [](const QVariant& a, const QVariant& b) { return compareValues(a, b) < 0; };
    std::stable_sort(values.begin(), values.end(), less);
    const auto same = [](const QVariant& a, const QVariant& b) { return compareValues(a, b) == 0; };
    values.erase(std::unique(values.begin(), values.end(), same), values.end());
    return values;
}

FilterButton* FilterController::button(int column) const {
    if (column < 0 || column >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(column)];
}

// --- the buttons in the header ----------------------------------------------------------------

void FilterController::syncButtons() {
    const int count = header_.count();
    // Buttons are only removed from and added at the end, so a button's index in buttons_ always
    // equals its column.
    while (static_cast<int>(buttons_.size()) > count) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < count) {
        const int column = static_cast<int>(buttons_.size());
        // Parented to the grid, not the header, so placeButtons maps header coordinates into the
        // grid's.
        auto* b = new FilterButton(column, &grid_);
        b->setObjectName(QStringLiteral("GridFilterButton") + QString::number(column + 1));
        b->setAccessibleName(QStringLiteral("Filter: ") + caption(column));
        // The captured column stays valid for as long as the button exists, since only trailing
        // buttons are deleted.
        application::connectGuarded(b, &FilterButton::clicked, this,
                                    [this, column] { openList(column); });
        application::connectGuarded(b, &FilterButton::dismissPressed, this, [this] {
            if (list_)
                list_->dismiss(true);
        });
        application::connectGuarded(b, &FilterButton::hoverChanged, this,
                                    &FilterController::updateButtons);
        buttons_.push_back(b);
    }
    placeButtons();
    updateButtons();
}

// Over the right edge of each column's header, where it shows; hidden where its column is
// scrolled out of sight, even in part.
void FilterController::placeButtons() {
    // A hidden grid is placed as it shows (its show event); until then every column added and
    // every resize would place all the buttons again for nothing.
    if (!grid_.isVisible())
        return;
    QWidget* area = header_.viewport();
    for (FilterButton* b : buttons_) {
        const QRect r = header_.buttonRect(b->column(), FilterButton::preferredWidth);
        // The rect has to lie wholly inside the viewport: in a viewport 300 wide, a rect from 290
        // to 303 hides the button.
        const bool inSight = !r.isEmpty() && r.left() >= 0 && r.right() < area->width();
        if (inSight)
            b->setGeometry(QRect(area->mapTo(&grid_, r.topLeft()), r.size()));
        b->setVisible(inSight);
        // Stacks it above its siblings in the grid so that it is not covered.
        if (inSight)
            b->raise();
    }
}

void FilterController::updateButtons() {
    const int hovered = header_.hoveredSection();
    // -1, meaning no column, while no list is showing.
    const int listed = list_ && list_->isVisible() ? list_->column() : -1;
    for (FilterButton* b : buttons_) {
        const int column = b->column();
        const ColumnFilter* filter = columnFilter(column);
        b->setHot(hovered == column);
        b->setFiltered(filter != nullptr);
        b->setListOpen(listed == column);
        const QString words = filter ? filter->describe(caption(column)) : QString();
        b->setAccessibleDescription(words);
        b->setToolTip(words.isEmpty() ? b->accessibleName() : words);
        // Called after the setters, so lit reflects the new flags, and a button hidden by
        // scrolling counts as not shown.
        header_.setButtonShown(column, b->lit() && b->isVisible(), b->width());
    }
}

// Scrolls a column that is out of sight, even in part, into the view.
void FilterController::showColumn(int column) {
    // Section at 400, 100 wide, viewport 300, scroll 0: the right edge 500 exceeds 300, so the
    // value becomes min(400, 200) = 200, and the right edge lines up; a section wider than the
    // viewport gets its left edge shown instead.
    QScrollBar* bar = view_.horizontalScrollBar();
    const int left = header_.sectionPosition(column);
    const int right = left + header_.sectionSize(column);
    const int width = header_.viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + width)
        bar->setValue(std::min(left, right - width));
    placeButtons();
}

// --- the list and the dialog ------------------------------------------------------------------

void FilterController::openList(int column) {
    FilterButton* owner = button(column);
    if (!owner)
        return;
    // A second press on the same column's button closes its list; a press on another column closes
    // it and opens that column's list.
    if (list_ && list_->isVisible()) {
        const bool same = list_->column() == column;
        list_->dismiss(same);
        if (same)
            return;
    }
    // Made once and then reused, so its signals are connected only once.
    if (!list_) {
        list_ = new FilterList(&grid_);
        application::connectGuarded(list_, &FilterList::chosen, this, &FilterController::onChosen);
        application::connectGuarded(list_, &FilterList::closed, this,
                                    [this](int, bool restoreFocus) { onListClosed(restoreFocus); });
    }
    showColumn(column);
    QWidget* area = header_.viewport();
    // The anchor is the visible part of the section, at least 1 pixel wide, in global coordinates.
    const int left = std::max(0, header_.sectionViewportPosition(column));
    const int right = std::min(area->width(), header_.sectionViewportPosition(column) +
                                                  header_.sectionSize(column));
    const QRect anchor(area->mapToGlobal(QPoint(left, 0)),
                       QSize(std::max(1, right - left), area->height()));
    list_->open(column, caption(column), distinctValues(column), columnFilter(column), anchor,
                owner);
    // The owner now shows as open.
    updateButtons();
}

void FilterController::onChosen(int column, FilterList::Entry entry, const QVariant& value) {
    switch (entry) {
    case FilterList::Entry::All:
        // All removes the column's filter.
        clearColumnFilter(column);
        break;
    case FilterList::Entry::Custom:
        // The dialog blocks the grid: a cell still open is settled before it comes up.
        if (view_.openCell().confirm())
            openCustomDialog(column);
        break;
    case FilterList::Entry::Blanks:
        setColumnFilter(column, ColumnFilter::blanks());
        break;
    case FilterList::Entry::NonBlanks:
        setColumnFilter(column, ColumnFilter::nonBlanks());
        break;
    case FilterList::Entry::Value:
        setColumnFilter(column, ColumnFilter::equalTo(value));
        break;
    }
}

// Buttons are refreshed because the open list's column is no longer highlighted.
void FilterController::onListClosed(bool restoreFocus) {
    updateButtons();
    if (restoreFocus)
        giveKeyboardToGrid();
}

// The view keeps a current cell whatever the filter hides, so the keyboard lands on a cell.
void FilterController::giveKeyboardToGrid() {
    // The window is activated first so that the focus set next takes effect when another window
    // was active.
    view_.window()->activateWindow();
    view_.setFocus(Qt::OtherFocusReason);
}

void FilterController::openCustomDialog(int column) {
    if (column < 0 || column >= view_.tableModel()->columnCount())
        return;
    // Only one dialog at a time: the previous one is closed, and it deletes itself on close.
    if (dialog_)
        dialog_->close();
    std::optional<CustomFilterDialog::NumberRange> numbers;
    // A numeric field limits the dialog to numbers in its range; any other column gets the text
    // form with pattern tests.
    if (const table::Field* field = view_.tableModel()->field(column); field && field->isNumeric())
        numbers = CustomFilterDialog::NumberRange{field->minValue(), field->maxValue()};
    auto* dialog = new CustomFilterDialog(caption(column), numbers, distinctValues(column),
                                          columnFilter(column), &grid_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted dialog applies its filter; if the open cell refuses, the choice is dropped.
    application::connectGuarded(dialog, &QDialog::accepted, this, [this, dialog, column] {
        if (dialog->filter())
            setColumnFilter(column, *dialog->filter());
    });
    // finished follows both OK and Cancel, so the keyboard returns to the rows either way.
    application::connectGuarded(dialog, &QDialog::finished, this,
                                &FilterController::giveKeyboardToGrid);
    dialog_ = dialog;
    dialog->open();
}

bool FilterController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Alt+Down opens the list of the current column, or else of the column at visual position 0,
    // and the key is consumed.
    if (watched == &view_ && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::AltModifier && key->key() == Qt::Key_Down) {
            application::guarded([this] {
                const QModelIndex current = view_.currentIndex();
                openList(current.isValid() ? current.column() : header_.logicalIndex(0));
            });
            return true;
        }
    }
    // A hidden grid closes its list without taking the keyboard back.
    if (watched == &grid_ && type == QEvent::Hide && list_)
        application::guarded([this] { list_->dismiss(false); });
    // Show is where a grid that was hidden gets its deferred placement.
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Move)
        application::guarded([this] { placeButtons(); });
    return QObject::eventFilter(watched, event);
}

} // namespace grid
