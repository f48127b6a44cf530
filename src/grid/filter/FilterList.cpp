#include "FilterList.h"

#include "ColumnFilter.h"
#include "grid/CellValue.h"

#include "application/Desktop.h"
#include "application/Guard.h"
#include "application/GuardedConnect.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

namespace {

constexpr int mostRowsShown = 12;
constexpr int narrowest = 100;

// Keys and the mouse move the current entry only; a selection is a choice, which only an
// assistive technology makes (its "select" or "toggle" of an entry).
class EntryList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex&,
                                                         const QEvent*) const override {
        return QItemSelectionModel::NoUpdate;
    }
};

// The current entry is drawn as a drop-down draws the entry it would choose.
class EntryDelegate : public QStyledItemDelegate {
public:
    explicit EntryDelegate(QListWidget* list)
        : QStyledItemDelegate(list)
        , list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index == list_->currentIndex())
            option->state |= QStyle::State_Selected;
    }

private:
    QListWidget* list_;
};

} // namespace

namespace {

// A tool window where the program places its windows itself; where the desktop places them, a
// popup of the grid's window, which the desktop places relative to that window as asked.
Qt::WindowFlags listWindowFlags() {
    return application::compositorPlacesWindows() ? Qt::WindowFlags(Qt::Popup)
                                                  : Qt::Tool | Qt::FramelessWindowHint;
}

} // namespace

FilterList::FilterList(QWidget* parent)
    : QWidget(parent, listWindowFlags()) {
    setObjectName(QStringLiteral("GridFilterList"));
    // The grid's font, though this is a window of its own.
    setAttribute(Qt::WA_WindowPropagation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    entries_ = new EntryList(this);
    entries_->setItemDelegate(new EntryDelegate(entries_));
    entries_->setObjectName(QStringLiteral("GridFilterEntries"));
    entries_->setAccessibleName(QStringLiteral("Filter values"));
    entries_->setSelectionMode(QAbstractItemView::SingleSelection);
    entries_->setUniformItemSizes(true);
    entries_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    entries_->setFrameShape(QFrame::Box);
    // The entry under the mouse is the one a click chooses, as in a drop-down.
    entries_->setMouseTracking(true);
    layout->addWidget(entries_);
    entries_->installEventFilter(this);

    using application::connectGuarded;
    connectGuarded(entries_, &QListWidget::entered, this, [this](const QModelIndex& index) {
        entries_->setCurrentRow(index.row(), QItemSelectionModel::NoUpdate);
    });
    connectGuarded(entries_, &QListWidget::clicked, this,
                   [this](const QModelIndex& index) { choose(index.row()); });
    // Chosen once the selection is settled: choosing empties the list.
    connectGuarded(entries_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this](const QItemSelection& selected) {
                       if (selected.isEmpty())
                           return;
                       const QPersistentModelIndex entry = selected.indexes().constFirst();
                       QMetaObject::invokeMethod(
                           this,
                           [this, entry] {
                               application::guarded([&] {
                                   if (entry.isValid())
                                       choose(entry.row());
                               });
                           },
                           Qt::QueuedConnection);
                   });
}

FilterList::~FilterList() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void FilterList::open(int column, const QString& caption, const std::vector<QVariant>& values,
                      const ColumnFilter* current, const QRect& anchor, QWidget* owner) {
    column_ = column;
    owner_ = owner;
    setWindowTitle(QStringLiteral("Filter: ") + caption);

    entries_->clear();
    const std::pair<const char*, Entry> fixed[] = {{"(All)", Entry::All},
                                                   {"(Custom...)", Entry::Custom},
                                                   {"(Blanks)", Entry::Blanks},
                                                   {"(Non blanks)", Entry::NonBlanks}};
    // As high as the grid's rows.
    const QFontMetrics metrics = entries_->fontMetrics();
    const auto add = [&](const QString& text, Entry entry) {
        auto* item = new QListWidgetItem(text, entries_);
        item->setData(EntryRole, static_cast<int>(entry));
        item->setSizeHint(QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 4));
        return item;
    };
    for (const auto& [text, entry] : fixed)
        add(QString::fromLatin1(text), entry);
    int currentRow = current ? 1 : 0;
    if (current && current->isOnly(FilterOperator::Blank))
        currentRow = 2;
    else if (current && current->isOnly(FilterOperator::NotBlank))
        currentRow = 3;
    for (const QVariant& value : values) {
        QListWidgetItem* item = add(shownText(value), Entry::Value);
        item->setData(ValueRole, value);
        if (current && current->isOnly(FilterOperator::Equal) &&
            compareValues(value, current->first().operand) == 0)
            currentRow = entries_->count() - 1;
    }
    entries_->setCurrentRow(currentRow, QItemSelectionModel::NoUpdate);

    place(anchor);
    show();
    activateWindow();
    entries_->setFocus(Qt::PopupFocusReason);
    entries_->scrollToItem(entries_->currentItem());
    qApp->installEventFilter(this);
}

void FilterList::place(const QRect& anchor) {
    ensurePolished();
    const int rows = std::clamp(entries_->count(), 1, mostRowsShown);
    const int frame = 2 * entries_->frameWidth();
    const int scrollBar =
        entries_->count() > rows ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int width = std::max(
        {anchor.width(), narrowest, entries_->sizeHintForColumn(0) + frame + scrollBar + 4});
    const int height = rows * std::max(1, entries_->sizeHintForRow(0)) + frame;
    QRect geometry(anchor.bottomLeft() + QPoint(0, 1), QSize(width, height));
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Where the desktop places windows, the anchor is not where the screen has it, and the
    // desktop keeps a popup on the screen itself.
    if (screen && !application::compositorPlacesWindows()) {
        const QRect room = screen->availableGeometry();
        if (geometry.bottom() > room.bottom() && anchor.top() - height > room.top())
            geometry.moveBottom(anchor.top() - 1);
        if (geometry.right() > room.right())
            geometry.moveRight(room.right());
        if (geometry.left() < room.left())
            geometry.moveLeft(room.left());
    }
    setGeometry(geometry);
}

void FilterList::choose(int row) {
    const QListWidgetItem* item = entries_->item(row);
    if (!item || !isVisible())
        return;
    const auto entry = static_cast<Entry>(item->data(EntryRole).toInt());
    const QVariant value = item->data(ValueRole);
    const int column = column_;
    dismiss(true);
    emit chosen(column, entry, value);
}

void FilterList::dismiss(bool restoreFocus) {
    if (closing_ || !isVisible())
        return;
    closing_ = true;
    qApp->removeEventFilter(this);
    hide();
    // A screen reader asks a hidden list's entries whether they show, and they say yes.
    entries_->clear();
    closing_ = false;
    emit closed(column_, restoreFocus);
}

bool FilterList::event(QEvent* event) {
    // A popup is never the active window: Qt closes it itself on a press outside it, or when the
    // program loses the keyboard.
    const bool popup = windowType() == Qt::Popup;
    if ((event->type() == QEvent::WindowDeactivate && !popup) || event->type() == QEvent::Close)
        application::guarded([&] { dismiss(false); });
    return QWidget::event(event);
}

bool FilterList::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == entries_ && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() == Qt::AltModifier;
        const bool plain =
            key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const bool confirm = plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        const bool close = (plain && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4)) ||
                           (alt && key->key() == Qt::Key_Up);
        if (!confirm && !close)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // The list's keys come before the window's shortcuts.
            event->accept();
            return true;
        }
        application::guarded([&] {
            if (confirm)
                choose(entries_->currentRow());
            else
                dismiss(true);
        });
        return true;
    }
    if (watched->isWidgetType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress)) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != this && widget != owner_)
            application::guarded([&] { dismiss(false); });
    }
    return false;
}

} // namespace grid
