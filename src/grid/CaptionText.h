#pragma once

#include <QString>
#include <Qt>

class QFont;
class QPainter;
class QPalette;
class QRect;

namespace grid {

// Column captions are measured and drawn in the font's design metrics: each character's advance
// unhinted, in fractions of a pixel, which is how Linux lays text out (Debian's fontconfig asks for
// slight, vertical-only hinting). Windows' GDI, which Qt 6.4 draws with unless it is built with
// Direct2D, hints every advance to a whole pixel and rounds it up: Tahoma's Cyrillic capitals come
// out a pixel or two wider, and captions that fit on Linux would be cut there.

// The caption's width.
qreal captionAdvance(const QFont& font, const QString& text);

// The caption as it fits in a width: whole, or the longest start of it that fits followed by an
// ellipsis, or the ellipsis alone, or nothing. A character is never split.
QString fittedCaption(const QFont& font, const QString& text, qreal width);

// Draws the caption in the font, in the rectangle, aligned as asked, in the palette's text colour
// for buttons.
void drawCaption(QPainter& painter, const QFont& font, const QRect& rect, Qt::Alignment alignment,
                 const QPalette& palette, const QString& text);

} // namespace grid
