/*
 * Draws the row marks beside the grid's rows and turns a left press on a row into rowPressed; the
 * header's own clicking, moving and resizing are switched off. Row height follows the parent
 * view's font and is set again on each font change.
 */
#include "RowIndicator.h"

#include "TableModel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace grid {

RowIndicator::RowIndicator(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(indicatorWidth);
    fitRowsToFont();
}

void RowIndicator::changeEvent(QEvent* event) {
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
}

void RowIndicator::fitRowsToFont() {
    // The view's font sets the height, so rows match the grid's text; with no parent the
    // indicator's own font is used.
    const QFontMetrics metrics = parentWidget() ? parentWidget()->fontMetrics() : fontMetrics();
    // A font whose metrics height is 15 gives rows of 19 pixels.
    const int rowHeight = metrics.height() + 4;
    // The height is also the minimum, so rows cannot be made lower than the text needs.
    setMinimumSectionSize(rowHeight);
    setDefaultSectionSize(rowHeight);
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The header's own painting leaves an empty clip behind (Qt 6.4).
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!model())
        return;
    const int state =
        model()->headerData(logicalIndex, Qt::Vertical, TableModel::RowStateRole).toInt();
    // A row that is neither current, edited nor inserted keeps only the plain section.
    if (state == TableModel::OtherRow)
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = palette().color(QPalette::WindowText);
    // The marks are drawn around the section's centre, in pixels from it, in the window text
    // colour.
    const QPointF c = QRectF(rect).center();
    if (state == TableModel::CurrentRow) {
        QPainterPath triangle;
        // A triangle pointing right, 5 pixels wide and 9 high.
        triangle.moveTo(c.x() - 2.5, c.y() - 4.5);
        triangle.lineTo(c.x() + 2.5, c.y());
        triangle.lineTo(c.x() - 2.5, c.y() + 4.5);
        triangle.closeSubpath();
        painter->fillPath(triangle, ink);
    } else if (state == TableModel::EditedRow) {
        // An I-beam: a 9-pixel upright with 5-pixel bars at its ends.
        painter->setPen(QPen(ink, 1.2));
        painter->drawLine(QPointF(c.x(), c.y() - 4.5), QPointF(c.x(), c.y() + 4.5));
        painter->drawLine(QPointF(c.x() - 2.5, c.y() - 4.5), QPointF(c.x() + 2.5, c.y() - 4.5));
        painter->drawLine(QPointF(c.x() - 2.5, c.y() + 4.5), QPointF(c.x() + 2.5, c.y() + 4.5));
    } else {
        // A star: a level stroke and two slanted ones crossing at the centre.
        painter->setPen(QPen(ink, 1.2));
        painter->drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
        painter->drawLine(QPointF(c.x() - 2, c.y() - 3), QPointF(c.x() + 2, c.y() + 3));
        painter->drawLine(QPointF(c.x() - 2, c.y() + 3), QPointF(c.x() + 2, c.y() - 3));
    }
    painter->restore();
}

// The indicator has a fixed width and every row the height the view gives it: there is nothing to
// measure, and the style's measuring of each row again whenever one is announced is not free.
QSize RowIndicator::sectionSizeFromContents(int) const {
    return {indicatorWidth, defaultSectionSize()};
}

void RowIndicator::mousePressEvent(QMouseEvent* event) {
    // Accepting every press keeps it from the header's own handling; only a left press on a row is
    // passed on.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Below the last row logicalIndexAt gives -1, and nothing is emitted.
    const int row = logicalIndexAt(event->position().toPoint());
    if (row >= 0)
        emit rowPressed(row);
}

// Rows are neither resized nor selected from here.
void RowIndicator::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void RowIndicator::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void RowIndicator::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace grid
