#include "ColumnHeader.h"

#include "CaptionText.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Below this a button would be too small to hit.
constexpr int smallestButton = 6;
// The room a caption keeps from each edge of its section, whatever margin the style asks for
// (Fusion 2 px, windowsvista and Adwaita 4): a column's width is declared in pixels, and its
// caption shows as whole under every style as under the one it was laid out with.
constexpr int captionPadding = 2;

// Whether the style draws the sort arrow beside the caption, taking its room. A style puts it
// at an end of the section (Fusion, on the right) or over the section's middle, above the
// caption (windowsvista, as Windows does), where it takes none.
bool arrowBesideCaption(const QRect& arrow, const QRect& section) {
    const int middle = section.left() + section.width() / 2;
    return !arrow.isEmpty() && (arrow.right() < middle || arrow.left() > middle);
}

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
    const int right = left + size - grip - 1; // the first pixel the button leaves free
    // Right of the middle, where a click sorts; and right of the shortest caption where the
    // section has room for both.
    const int pastMiddle = left + size / 2 + 2;
    const int pastCaption = left + captionPadding + captionFloor(logicalIndex);
    int w = std::min(width, right - std::max(pastMiddle, pastCaption));
    if (w < smallestButton)
        w = std::min(width, right - pastMiddle);
    if (w < smallestButton)
        return {};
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

QRect ColumnHeader::shownButton(int logicalIndex) const {
    const auto index = static_cast<std::size_t>(logicalIndex);
    const int width = index < buttonWidths_.size() ? buttonWidths_[index] : 0;
    return width > 0 ? buttonRect(logicalIndex, width) : QRect();
}

void ColumnHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QRect button = shownButton(logicalIndex);

    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;

    // The section's face first, bare; then its caption and arrow where they fit. The header's
    // own painting leaves an empty clip behind (Qt 6.4).
    painter->save();
    {
        QScopedValueRollback<bool> bare(bare_, true);
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
    painter->restore();

    const Parts shown = parts(option, logicalIndex, button);
    painter->save();
    painter->setClipRect(rect);
    QStyleOptionHeader part = option;
    if (shown.caption.width() > 0) {
        part.rect = shown.caption;
        const QString text = fittedCaption(font(), option.text, part.rect.width());
        // The style draws the label but for its text, which is laid out as it was measured.
        part.text.clear();
        style()->drawControl(QStyle::CE_HeaderLabel, &part, painter, this);
        drawCaption(*painter, font(), part.rect,
                    QStyle::visualAlignment(part.direction, part.textAlignment), part.palette,
                    text);
    }
    if (!shown.arrow.isEmpty()) {
        part.rect = shown.arrow;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &part, painter, this);
    }
    painter->restore();
}

// The caption takes what the arrow and the button leave. The arrow stays where the style puts
// it unless the button covers that place: then it stands left of the button where the caption
// keeps its floor there, and in the sliver right of the button where the section is narrow.
ColumnHeader::Parts ColumnHeader::parts(const QStyleOptionHeader& option, int logicalIndex,
                                        const QRect& button) const {
    const QRect rect = option.rect;
    Parts p;
    // The style's label keeps its height; its width follows the padding, not the style's margin
    // and not the arrow's room, which the style takes whether or not the arrow stands there.
    p.caption = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    p.caption.setLeft(rect.left() + captionPadding);
    p.caption.setRight(rect.right() - captionPadding);
    const int floor = captionFloor(logicalIndex);
    if (option.sortIndicator != QStyleOptionHeader::None)
        p.arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
    const bool arrowBeside = arrowBesideCaption(p.arrow, rect);
    // An arrow at the right end stands as far from the edge as Fusion's, whatever the margin.
    if (arrowBeside && p.arrow.left() > rect.center().x())
        p.arrow.moveRight(std::max(p.arrow.right(), rect.right() - 2 * captionPadding));

    int limit = p.caption.right();
    if (!button.isEmpty()) {
        if (!p.arrow.isEmpty() && p.arrow.right() >= button.left()) {
            QRect left = p.arrow;
            left.moveRight(button.left() - 1);
            if (!arrowBeside || left.left() - p.caption.left() >= floor) {
                p.arrow = left;
            } else {
                p.arrow.setLeft(button.right() + 1);
                p.arrow.setRight(rect.right() - 1);
            }
        }
        limit = std::min(limit, button.left() - 1);
    }
    if (arrowBeside && p.arrow.left() > p.caption.left())
        limit = std::min(limit, p.arrow.left() - 1);
    p.caption.setRight(std::max(limit, p.caption.left() - 1));
    return p;
}

// As paintSection lays the section out: the caption is cut where its room is narrower than it.
bool ColumnHeader::captionCut(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return false;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                        viewport()->height());
    return parts(option, logicalIndex, shownButton(logicalIndex)).caption.width() <
           captionWidth(logicalIndex);
}

int ColumnHeader::captionFloor(int logicalIndex) const {
    const QString text = caption(logicalIndex);
    if (text.isEmpty())
        return 0;
    // Eliding measures in fractions of a pixel: a width rounded down would leave the ellipsis
    // alone.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const qreal shortest = captionAdvance(font(), text.left(first) + QChar(0x2026));
    return int(std::ceil(std::min(shortest, captionAdvance(font(), text))));
}

int ColumnHeader::captionWidth(int logicalIndex) const {
    return int(std::ceil(captionAdvance(font(), caption(logicalIndex))));
}

QString ColumnHeader::caption(int logicalIndex) const {
    const QAbstractItemModel* source = model();
    return source ? source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                  : QString();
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
    if (sizedByModel(logicalIndex))
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    if (captionSizesWithArrow_ != isSortIndicatorShown()) {
        captionSizes_.clear();
        captionSizesWithArrow_ = isSortIndicatorShown();
    }
    const QString text = caption(logicalIndex);
    if (const auto found = captionSizes_.constFind(text); found != captionSizes_.cend())
        return *found;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    captionSizes_.insert(text, size);
    return size;
}

bool ColumnHeader::sizedByModel(int logicalIndex) const {
    const QAbstractItemModel* source = model();
    if (!source)
        return false;
    for (const int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole})
        if (source->headerData(logicalIndex, orientation(), role).isValid())
            return true;
    return false;
}

// The view asks its column header for a height only. Qt's answer measures every caption, and the
// first measure of a text is the costly one: its glyphs are loaded and it is shaped. Every line of
// captions in one font is as high as any other, so one caption gives the height, and the others
// are first measured when they are first drawn, which for a window that starts minimized is not
// during start-up. The width, which nothing asks of a horizontal header, is the sections' length.
QSize ColumnHeader::sizeHint() const {
    if (orientation() != Qt::Horizontal || !model())
        return QHeaderView::sizeHint();
    int measured = -1;
    for (int section = 0; section < count(); ++section) {
        if (isSectionHidden(section))
            continue;
        const QString text = caption(section);
        const bool oneLine = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        });
        if (!oneLine || sizedByModel(section))
            return QHeaderView::sizeHint();
        if (measured < 0)
            measured = section;
    }
    if (measured < 0)
        return QHeaderView::sizeHint();
    return {length(), sectionSizeFromContents(measured).height()};
}

void ColumnHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        captionSizes_.clear();
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        for (std::size_t i = 0; i < declaredWidths_.size(); ++i)
            if (declaredWidths_[i] == defaultNumberWidth)
                applyDeclaredWidth(static_cast<int>(i));
}

QFontMetrics ColumnHeader::gridFontMetrics() const {
    return parentWidget() ? parentWidget()->fontMetrics() : fontMetrics();
}

int ColumnHeader::numberColumnWidth() const {
    const int digit = gridFontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::max(minimumColumnWidth, 10 * digit + 4);
}

void ColumnHeader::declareWidth(int logicalIndex, int declaredWidth) {
    if (logicalIndex < 0)
        return;
    if (declaredWidths_.size() <= static_cast<std::size_t>(logicalIndex))
        declaredWidths_.resize(static_cast<std::size_t>(logicalIndex) + 1, defaultNumberWidth);
    declaredWidths_[static_cast<std::size_t>(logicalIndex)] = declaredWidth;
    applyDeclaredWidth(logicalIndex);
}

void ColumnHeader::applyDeclaredWidth(int logicalIndex) {
    const int declared = declaredWidths_[static_cast<std::size_t>(logicalIndex)];
    const int width = declared == defaultNumberWidth ? numberColumnWidth() : declared;
    resizeSection(logicalIndex, std::max(width, minimumColumnWidth));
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
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logicalIndex = logicalIndexAt(help->pos());
        if (captionCut(logicalIndex)) {
            const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                                viewport()->height());
            QToolTip::showText(help->globalPos(), caption(logicalIndex), viewport(), section);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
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
