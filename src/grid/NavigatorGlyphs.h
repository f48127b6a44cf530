#pragma once

#include "Navigator.h"

#include <QColor>
#include <QIcon>

namespace grid {

// The side of a navigator glyph, in device-independent pixels.
inline constexpr int navigatorGlyphSize = 16;

// A navigator button's glyph, drawn in `ink`: simple shapes that look the same on every platform
// theme, sharp on ordinary and double-density screens. It is drawn when first asked for.
QIcon navigatorGlyph(Navigator::Button which, const QColor& ink);

} // namespace grid
