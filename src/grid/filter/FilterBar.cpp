#include "FilterBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace grid {

namespace {

constexpr int glyphSize = 12;

// A cross in the colour of the filter's text, drawn so it looks the same on every theme.
QPixmap crossAt(const QColor& ink, qreal ratio) {
    QPixmap pixmap(QSize(glyphSize, glyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(9, 9));
    p.drawLine(QPointF(9, 3), QPointF(3, 9));
    p.end();
    return pixmap;
}

// Drawn for ordinary and double-density screens, so the glyph stays sharp when the desktop scales.
QIcon cross(const QColor& ink) {
    QIcon icon(crossAt(ink, 1));
    icon.addPixmap(crossAt(ink, 2));
    return icon;
}

} // namespace

FilterBar::FilterBar(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);

    clear_ = new QToolButton(this);
    clear_->setObjectName(QStringLiteral("GridFilterClear"));
    clear_->setAccessibleName(QStringLiteral("Clear filter"));
    clear_->setToolTip(QStringLiteral("Clear filter"));
    clear_->setIcon(cross(palette().color(QPalette::ButtonText)));
    clear_->setIconSize(QSize(glyphSize, glyphSize));
    clear_->setAutoRaise(true);
    clear_->setFocusPolicy(Qt::TabFocus);
    connect(clear_, &QToolButton::clicked, this, &FilterBar::clearClicked);

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("GridFilterText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setFocusPolicy(Qt::NoFocus);
    // A long filter is cut off rather than widening the window; the tooltip has all of it.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text_->setMinimumWidth(1);

    layout->addWidget(clear_);
    layout->addWidget(text_, 1);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Filter"));
    hide();
}

void FilterBar::setText(const QString& text) {
    text_->setText(text);
    text_->setToolTip(text);
    setAccessibleDescription(text);
    setVisible(!text.isEmpty());
}

QString FilterBar::text() const {
    return text_->text();
}

} // namespace grid
