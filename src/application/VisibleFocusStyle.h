#pragma once

#include <QProxyStyle>

namespace application {

// The application's style, with a button that has the keyboard drawn as the style draws a default
// button: Fusion marks a focused push button by its outline alone, and a flat tool button
// ("Clear filter") not at all, while a default button gets the outline and a tinted face. The
// focus shows only where the style shows it, after the keyboard moved it.
class VisibleFocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that name (the application's, where empty).
    explicit VisibleFocusStyle(const QString& baseStyle = {});

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

} // namespace application
