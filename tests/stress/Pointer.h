#pragma once

#include <QPoint>

class QWidget;

namespace randomuse {

// The widget a click at a point of `target` lands on: `target` or one of its children, or null
// when something else covers the point or it is out of sight.
QWidget* widgetAt(QWidget* target, QPoint pos);

// Whether a click at a point of `target` would land on it.
bool clickable(QWidget* target, QPoint pos);

// Clicks a point of `target` as a person would: the click lands on whatever is on top there.
// False, clicking nothing, when something else covers the point or it is out of sight.
bool clickAt(QWidget* target, QPoint pos, bool twice = false);

} // namespace randomuse
