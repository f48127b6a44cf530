#include "ColumnHeader.h"

#include "Column.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>

#include <algorithm>

namespace grid {

namespace {

// Below this a button would be too small to hit.
constexpr int smallestButton = 6;

} // namespace

ColumnHeader::ColumnHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(minimumColumnWidth);
    setSortIndicatorShown(true);
    // Without this, turning sorting on sorts by the first column, descending, at once.
    setSortIndicator(-1, Qt::AscendingOrder);
    viewport()->setMouseTracking(true);
}

QRect ColumnHeader::buttonRect(int logicalIndex, int width) const {
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    // A press this close to a section's edge starts a resize.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(logicalIndex);
    const int size = sectionSize(logicalIndex);
    const int w = std::min(width, size - 2 * grip - 2);
    if (w < smallestButton)
        return {};
    const int right = left + size - grip - 1;
    return QRect(right - w, 2, w, std::max(0, viewport()->height() - 4));
}

void ColumnHeader::setButtonShown(int logicalIndex, bool shown, int width) {
    if (logicalIndex < 0)
        return;
    const auto index = static_cast<std::size_t>(logicalIndex);
    if (buttonWidths_.size() <= index)
        buttonWidths_.resize(index + 1, 0);
    const int room = shown ? width : 0;
    if (buttonWidths_[index] == room)
        return;
    buttonWidths_[index] = room;
    updateSection(logicalIndex);
}

void ColumnHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const auto index = static_cast<std::size_t>(logicalIndex);
    const int width = index < buttonWidths_.size() ? buttonWidths_[index] : 0;
    const QRect button = width > 0 ? buttonRect(logicalIndex, width) : QRect();
    if (button.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's face first, bare; then its caption and arrow in what the button leaves.
    // The header's own painting leaves an empty clip behind (Qt 6.4).
    painter->save();
    {
        QScopedValueRollback<bool> bare(bare_, true);
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
    painter->restore();

    const int room = rect.right() - button.left() + 1;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect.adjusted(0, 0, -room, 0);
    QStyleOptionHeader part = option;
    part.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    part.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, part.rect.width());
    painter->save();
    painter->setClipRect(option.rect);
    if (part.rect.isValid())
        style()->drawControl(QStyle::CE_HeaderLabel, &part, painter, this);
    if (option.sortIndicator != QStyleOptionHeader::None) {
        part.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &part, painter, this);
    }
    painter->restore();
}

void ColumnHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (bare_) {
        option->text.clear();
        option->icon = QIcon();
        option->sortIndicator = QStyleOptionHeader::None;
    }
}

// Qt measures every caption again whenever a column is added, the font changes or the geometry is
// updated, and the style's text measuring is most of what building a grid costs. A caption's size
// depends only on its text, the font, the style and the room for the sort arrow.
QSize ColumnHeader::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* source = model();
    if (!source)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    for (const int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
        if (source->headerData(logicalIndex, orientation(), role).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
    if (captionSizesWithArrow_ != isSortIndicatorShown()) {
        captionSizes_.clear();
        captionSizesWithArrow_ = isSortIndicatorShown();
    }
    const QString caption =
        source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (const auto found = captionSizes_.constFind(caption); found != captionSizes_.cend())
        return *found;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    captionSizes_.insert(caption, size);
    return size;
}

void ColumnHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        captionSizes_.clear();
    QHeaderView::changeEvent(event);
}

bool ColumnHeader::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        setHovered(mouse->buttons() == Qt::NoButton ? logicalIndexAt(mouse->position().toPoint())
                                                    : -1);
        break;
    }
    case QEvent::Leave:
        setHovered(-1);
        break;
    default:
        break;
    }
    return QHeaderView::viewportEvent(event);
}

void ColumnHeader::setHovered(int logicalIndex) {
    if (logicalIndex == hovered_)
        return;
    hovered_ = logicalIndex;
    emit hoveredSectionChanged(logicalIndex);
}

} // namespace grid
