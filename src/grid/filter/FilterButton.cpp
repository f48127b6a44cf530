/*
 * A header drop-down button that paints itself only while lit: hovered per the header, filtered,
 * showing its open list, under the mouse or pressed. The three setters change one flag each and
 * repaint only on a change, and paintEvent reads those flags to draw a tool-button panel and
 * either a down arrow or a funnel. A left press while the list is open is turned into
 * dismissPressed, and entering or leaving emits hoverChanged so its owner can recompute what is
 * drawn.
 */
#include "FilterButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace grid {

FilterButton::FilterButton(int column, QWidget* parent)
    : QToolButton(parent)
    , column_(column) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
}

// updateButtons calls the setters on every button at each hover change, so an unchanged flag
// returns early without a repaint.
void FilterButton::setHot(bool hot) {
    if (hot_ == hot)
        return;
    hot_ = hot;
    update();
}

void FilterButton::setFiltered(bool filtered) {
    if (filtered_ == filtered)
        return;
    filtered_ = filtered;
    update();
}

void FilterButton::setListOpen(bool open) {
    if (listOpen_ == open)
        return;
    listOpen_ = open;
    update();
}

bool FilterButton::lit() const {
    // underMouse and isDown let the button draw while pointed at or pressed, even when the header
    // reports another section as hovered.
    return hot_ || filtered_ || listOpen_ || underMouse() || isDown();
}

void FilterButton::paintEvent(QPaintEvent*) {
    // Painting nothing lets the header show through: an unlit button is invisible but still takes
    // clicks.
    if (!lit())
        return;
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (listOpen_)
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    // The frame of a tool button, without its (empty) label, on the header's face.
    option.state |= QStyle::State_Raised;
    // Only a hovered, pressed or open button gets a panel; one that is merely filtered or hot
    // shows just its glyph.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);

    // A small arrow pointing down; a funnel in the highlight colour while the column is filtered
    // (an arrow alone would read as the sort arrow).
    // A narrow button (over a narrow column) gives its glyph all its width.
    const qreal inset = width() >= 10 ? 2 : 0.5;
    const QRectF area = QRectF(rect()).adjusted(inset, 1.5, -inset, -1.5);
    const QPointF c = area.center();
    QPainterPath glyph;
    if (filtered_) {
        // For a 14 by 20 button the area is 10 by 17, so half is min(10, 22.1)/2 = 5 and the
        // funnel's rim spans the full width; the stem's left edge stops 1.2 higher, slanting the
        // foot.
        const qreal half = std::min(area.width(), area.height() * 1.3) / 2.0;
        const qreal top = area.top();
        const qreal bottom = area.bottom();
        const qreal neck = top + (bottom - top) * 0.45;
        glyph.moveTo(c.x() - half, top);
        glyph.lineTo(c.x() + half, top);
        glyph.lineTo(c.x() + 1.2, neck);
        glyph.lineTo(c.x() + 1.2, bottom);
        glyph.lineTo(c.x() - 1.2, bottom - 1.2);
        glyph.lineTo(c.x() - 1.2, neck);
        glyph.closeSubpath();
    } else {
        // In the same 10 by 17 area, half is 5: a triangle 10 wide running from 2.5 above the
        // centre to 3 below it.
        const qreal half = std::min(area.width(), area.height()) / 2.0;
        glyph.moveTo(c.x() - half, c.y() - half / 2);
        glyph.lineTo(c.x() + half, c.y() - half / 2);
        glyph.lineTo(c.x(), c.y() + half / 2 + 0.5);
        glyph.closeSubpath();
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink =
        filtered_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::ButtonText);
    painter.fillPath(glyph, ink);
}

void FilterButton::mousePressEvent(QMouseEvent* event) {
    // Accepted and not passed on, so no clicked is emitted and openList is not entered again while
    // the list closes.
    if (listOpen_ && event->button() == Qt::LeftButton) {
        event->accept();
        emit dismissPressed();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void FilterButton::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    // underMouse has just changed, and with it what lit returns.
    update();
    emit hoverChanged();
}

void FilterButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    update();
    emit hoverChanged();
}

} // namespace grid
