#pragma once

#include <QString>

class QFont;

namespace application {

// A text shortened to fit a number of lines of a width when laid out in a font, wrapped at word
// boundaries where it can be and anywhere where it cannot, its line ends kept: its start and its
// end with an ellipsis between, or the whole text where it fits. A character is never split.
QString elidedToLines(const QString& text, const QFont& font, int width, int lines);

// The text with a zero-width space between the characters of every word longer than `longest`
// characters, so that a label wrapping at word boundaries can break such a word anywhere (Qt's
// labels cannot be told to). A character and the marks that follow it stay together.
QString breakableWords(const QString& text, int longest);

} // namespace application
