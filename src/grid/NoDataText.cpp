/*
 * Builds the "no data" label, hidden at first, that place() lays over the view's viewport. Its
 * focus frame follows the view's focus, not the label's own: the application's focusChanged signal
 * repaints the label whenever the view gains or loses focus. paintEvent then adds the style's
 * focus frame.
 */
#include "NoDataText.h"

#include "TableView.h"

#include "application/GuardedConnect.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace grid {

NoDataText::NoDataText(TableView& view, QWidget* parent)
    : QLabel(QStringLiteral("<No data to display>"), parent)
    , view_(view) {
    setObjectName(QStringLiteral("GridEmptyText"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Clicks pass through to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    application::connectGuarded(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* from, QWidget* to) {
                                    // The frame depends on view_.hasFocus(), so only changes
                                    // involving the view need a repaint.
                                    if (from == &view_ || to == &view_)
                                        update();
                                });
}

void NoDataText::place() {
    const QWidget* area = view_.viewport();
    // Top margin half a row, e.g. 12 pixels for a 24-pixel default row.
    setContentsMargins(0, view_.verticalHeader()->defaultSectionSize() / 2, 0, 0);
    // mapTo needs the parent to be an ancestor of the viewport.
    setGeometry(QRect(area->mapTo(parentWidget(), QPoint(0, 0)), area->size()));
}

void NoDataText::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!view_.hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(&view_);
    // Inset one pixel inside the label's edges.
    frame.rect = rect().adjusted(1, 1, -1, -1);
    // Drawn as the style draws the focus, whether or not the keyboard moved it here.
    frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    frame.backgroundColor = view_.palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

} // namespace grid
