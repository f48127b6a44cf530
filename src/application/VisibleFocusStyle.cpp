/*
 * Draws a push button or a flat tool button that has keyboard focus the way the base style draws a
 * default button, by adding the DefaultButton feature to a copy of its style option. A flat tool
 * button that is not hovered, pressed or checked first gets a default-button face painted under
 * it. The base style then draws the button as usual.
 */
#include "VisibleFocusStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace application {

namespace {

// All three flags must hold, so a button focused by the mouse, or a disabled one, keeps its
// ordinary look.
bool keyboardFocus(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_HasFocus) &&
           option.state.testFlag(QStyle::State_KeyboardFocusChange) &&
           option.state.testFlag(QStyle::State_Enabled);
}

} // namespace

VisibleFocusStyle::VisibleFocusStyle(const QString& baseStyle)
    : QProxyStyle(baseStyle.isEmpty() ? QApplication::style()->name() : baseStyle) {}

void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == PE_PanelButtonCommand && button && keyboardFocus(*button)) {
        // The option is const, so this copy carries the change and the caller's option stays as it
        // was.
        QStyleOptionButton focused = *button;
        focused.features |= QStyleOptionButton::DefaultButton;
        QProxyStyle::drawPrimitive(element, &focused, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VisibleFocusStyle::drawComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control == CC_ToolButton && tool && keyboardFocus(*tool) &&
        tool->state.testFlag(State_AutoRaise) &&
        !tool->state.testAnyFlags(State_MouseOver | State_Sunken | State_On)) {
        // A flat button draws no face of its own until the mouse is over it: the default
        // button's face goes under its glyph.
        QStyleOptionButton face;
        // Copies only the shared QStyleOption part (state, rect, palette), since a tool button's
        // option is not a button's option.
        face.QStyleOption::operator=(*tool);
        face.state |= State_Raised;
        face.features = QStyleOptionButton::DefaultButton;
        proxy()->drawPrimitive(PE_PanelButtonCommand, &face, painter, widget);
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace application
