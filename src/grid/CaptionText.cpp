/*
 * Measures, trims and draws column captions with one text option, design metrics and no wrapping,
 * so the width measured here is the width drawn. fittedCaption keeps the whole caption if it fits.
 * Otherwise it grows the kept start one grapheme at a time until that start plus an ellipsis no
 * longer fits.
 */
#include "CaptionText.h"

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

namespace grid {

namespace {

const QChar ellipsis(0x2026);

QTextOption designOption(Qt::Alignment alignment) {
    QTextOption option(alignment);
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

} // namespace

qreal captionAdvance(const QFont& font, const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.setTextOption(designOption(Qt::AlignLeft));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // No wrapping: one line however long the text.
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

QString fittedCaption(const QFont& font, const QString& text, qreal width) {
    if (captionAdvance(font, text) <= width)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    // Stopping before text.size() skips the whole text, which was measured above. The first start
    // that overflows ends the search: in a width that holds "На…" but not "Най…", "Найм" becomes
    // "На…".
    for (qsizetype end = characters.toNextBoundary(); end > 0 && end < text.size();
         end = characters.toNextBoundary()) {
        if (captionAdvance(font, text.left(end) + ellipsis) > width)
            break;
        kept = end;
    }
    if (kept > 0)
        return text.left(kept) + ellipsis;
    // When no start fits beside the ellipsis, the result is the ellipsis alone, or an empty string
    // if even that is too wide.
    return captionAdvance(font, QString(ellipsis)) <= width ? QString(ellipsis) : QString();
}

void drawCaption(QPainter& painter, const QFont& font, const QRect& rect, Qt::Alignment alignment,
                 const QPalette& palette, const QString& text) {
    if (text.isEmpty())
        return;
    // Saved and restored so that the font and pen set here stay out of the caller's painting. The
    // pen keeps the caller's width.
    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(palette.brush(QPalette::ButtonText), painter.pen().widthF()));
    painter.drawText(QRectF(rect), text, designOption(alignment));
    painter.restore();
}

} // namespace grid
