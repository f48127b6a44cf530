#pragma once

#include <Qt>

class QString;
class QWidget;

namespace testsupport {

// Where a key goes for a person: an open drop-down menu takes every key, else the widget with
// the keyboard focus, else the active window; null when there is none.
QWidget* keyTarget();

// A key pressed and released where keyTarget() is; nothing happens without one.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types a text into `into`, or wherever the keyboard is, one character at a time; a character
// outside the basic plane is one key, as an input method sends it.
void typeText(const QString& text, QWidget* into = nullptr);

// Lets posted events and deferred deletions run, as the event loop does between two inputs.
void settle();

} // namespace testsupport
