#pragma once

#include "NavigatorButtons.h"

#include <QColor>
#include <QIcon>

class QPalette;

namespace grid {

// The side of a navigator glyph, in device-independent pixels.
inline constexpr int navigatorGlyphSize = 16;

// The colour a navigator button's glyph is drawn in: the palette's button text, or for "Post edit"
// and "Cancel edit" a green and a red kept readable (at least 3:1) on the navigator's background
// and on a button's, in light and dark palettes alike.
QColor navigatorGlyphInk(NavigatorButtons::Button which, const QPalette& palette);

// A navigator button's glyph in the palette's colours: simple shapes that look the same on every
// platform theme, sharp on ordinary and double-density screens. It is drawn when first asked for.
QIcon navigatorGlyph(NavigatorButtons::Button which, const QPalette& palette);

} // namespace grid
