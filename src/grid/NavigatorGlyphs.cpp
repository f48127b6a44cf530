/*
 * Draws the navigator's glyphs and picks their colours. Most glyphs use the palette's button text
 * colour. Post and Cancel start from a fixed green and red, which readable moves towards white or
 * black, keeping the hue, until they reach at least 3:1 contrast against both the window and
 * button colours. Each glyph is a small path in a 16-unit box, filled or stroked into pixmaps at
 * 1x and 2x. LazyGlyph wraps this so that nothing is painted until the icon is first asked for.
 */
#include "NavigatorGlyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// The contrast a glyph keeps at least against what it is drawn on: what is asked of graphics that
// carry meaning.
constexpr double leastContrast = 3.0;

// Turns one sRGB channel in 0..1 into linear light: linear below 0.04045, a power curve above it.
// For example, 0.5 becomes ((0.555)/1.055)^2.4, about 0.214.
double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as contrast ratios are defined with it.
double luminance(const QColor& colour) {
    // Converted first so the F accessors read RGB values whatever spec the colour was made in.
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// Ranges from 1 for equal luminance to 21: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of the hue, made lighter on dark backgrounds or darker on light ones until it keeps
// the least contrast against each of them.
QColor readable(const QColor& colour, const QColor& first, const QColor& second) {
    const auto enough = [&](const QColor& c) {
        return contrast(c, first) >= leastContrast && contrast(c, second) >= leastContrast;
    };
    if (enough(colour))
        return colour;
    // Dark means the two backgrounds average below 0.18 luminance; two at 0.1 each sum to 0.2,
    // which is under 0.36.
    const bool darkBackground = luminance(first) + luminance(second) < 2 * 0.18;
    const QColor hsl = colour.toHsl();
    // The fallback equals what step 100 reaches anyway, lightness 1 or 0.
    QColor best = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 100; ++step) {
        // Moves lightness 1% of the remaining distance per step, so the first passing step is the
        // smallest change. The green's lightness of about 0.235 becomes 0.235 + 0.765 × 0.1 ≈
        // 0.312 at step 10 on a dark background. The second branch divides by 100.0 because step /
        // 100 in integers would be 0.
        const double lightness = darkBackground
                                     ? hsl.lightnessF() + (1 - hsl.lightnessF()) * step / 100
                                     : hsl.lightnessF() * (1 - step / 100.0);
        const QColor candidate =
            QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
        if (enough(candidate)) {
            best = candidate;
            break;
        }
    }
    return best;
}

// The base is a vertical edge at baseX from y 3 to y 13, and the tip sits at tipX, y 8, so a tip
// left of the base points left.
void triangle(QPainterPath& path, qreal tipX, qreal baseX) {
    path.moveTo(baseX, 3);
    path.lineTo(tipX, 8);
    path.lineTo(baseX, 13);
    path.closeSubpath();
}

// A bookmark ribbon whose lower edge notches up to y 10 in the middle.
void ribbon(QPainterPath& path, qreal left, qreal right) {
    const qreal middle = (left + right) / 2;
    path.moveTo(left, 2);
    path.lineTo(right, 2);
    path.lineTo(right, 14);
    path.lineTo(middle, 10);
    path.lineTo(left, 14);
    path.closeSubpath();
}

// Simple drawn glyphs: they look the same on every platform theme.
QPixmap glyphAt(NavigatorButtons::Button which, const QColor& ink, qreal ratio) {
    // The pixmap has ratio times as many pixels, but the device pixel ratio keeps painting in the
    // 16-unit logical box, so the same path fits both; ratio 2 gives 32×32 pixels.
    QPixmap pixmap(QSize(navigatorGlyphSize, navigatorGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // Stays 0 for filled shapes; only the open check and cross set a pen width.
    qreal stroke = 0;
    switch (which) {
    case NavigatorButtons::First:
        path.addRect(3, 3, 2, 10);
        triangle(path, 6, 12);
        break;
    case NavigatorButtons::PriorPage:
        triangle(path, 2, 8);
        triangle(path, 8, 14);
        break;
    case NavigatorButtons::Prior:
        triangle(path, 5, 11);
        break;
    case NavigatorButtons::Next:
        triangle(path, 11, 5);
        break;
    case NavigatorButtons::NextPage:
        triangle(path, 8, 2);
        triangle(path, 14, 8);
        break;
    case NavigatorButtons::Last:
        triangle(path, 10, 4);
        path.addRect(11, 3, 2, 10);
        break;
    case NavigatorButtons::Post:
        path.moveTo(3, 8.5);
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        stroke = 2;
        break;
    case NavigatorButtons::Cancel:
        path.moveTo(4, 4);
        path.lineTo(12, 12);
        path.moveTo(12, 4);
        path.lineTo(4, 12);
        stroke = 2;
        break;
    case NavigatorButtons::SaveBookmark:
        ribbon(path, 4, 12);
        break;
    case NavigatorButtons::GotoBookmark:
        ribbon(path, 1, 7);
        path.moveTo(9, 5);
        path.lineTo(14, 8);
        path.lineTo(9, 11);
        path.closeSubpath();
        break;
    }
    // The check and cross are open lines, so they are stroked with round ends; every other shape
    // is closed and filled.
    if (stroke > 0) {
        p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    } else {
        p.fillPath(path, ink);
    }
    p.end();
    return pixmap;
}

// Drawn for ordinary and double-density screens, so the glyph stays sharp when the desktop scales.
QIcon glyph(NavigatorButtons::Button which, const QColor& ink) {
    // Holds both densities, from which QIcon picks the pixmap nearest the asked size.
    QIcon icon(glyphAt(which, ink, 1));
    icon.addPixmap(glyphAt(which, ink, 2));
    return icon;
}

// A glyph's icon, drawn when it is first asked for: a grid is built long before its navigator
// shows, and drawing twenty glyphs per grid was a noticeable part of the program's start-up.
class LazyGlyph : public QIconEngine {
public:
    LazyGlyph(NavigatorButtons::Button which, const QColor& ink)
        : which_(which)
        , ink_(ink) {}

    // Each override goes through icon(), so whichever Qt calls first does the drawing.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new LazyGlyph(*this); }
    // Reported as not null before drawing, so the QIcon is not treated as empty.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazyGlyph"); }
    void virtual_hook(int id, void* data) override {
        // Qt passes the size in device pixels here; dividing by the scale gives logical units. For
        // example, 32×32 at scale 2 asks for a 16×16 icon at ratio 2, which is the 2x pixmap. A
        // scale of 0 or less keeps the size as given.
        if (id == ScaledPixmapHook) {
            auto* argument = static_cast<ScaledPixmapArgument*>(data);
            const QSize logical =
                argument->scale > 0 ? argument->size / argument->scale : argument->size;
            argument->pixmap =
                icon().pixmap(logical, argument->scale, argument->mode, argument->state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // icon_ is null only until the first call draws it, so the glyph is drawn once per engine.
    const QIcon& icon() {
        if (icon_.isNull())
            icon_ = glyph(which_, ink_);
        return icon_;
    }

    NavigatorButtons::Button which_;
    QColor ink_;
    QIcon icon_;
};

} // namespace

// The ink is checked against both the window and button colours, since the glyph shows on either.
QColor navigatorGlyphInk(NavigatorButtons::Button which, const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor button = palette.color(QPalette::Button);
    switch (which) {
    case NavigatorButtons::Post:
        return readable(QColor(0, 120, 0), window, button);
    case NavigatorButtons::Cancel:
        return readable(QColor(170, 0, 0), window, button);
    default:
        return palette.color(QPalette::ButtonText);
    }
}

QIcon navigatorGlyph(NavigatorButtons::Button which, const QPalette& palette) {
    // The ink is fixed from the palette now, so a palette change needs a new icon, which
    // Navigator::drawGlyphs makes on PaletteChange.
    return QIcon(new LazyGlyph(which, navigatorGlyphInk(which, palette)));
}

} // namespace grid
