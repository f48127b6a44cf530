#include "MdiMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProxyStyle>

#include <algorithm>

namespace application {

namespace {

// The application's style, with title bar buttons no higher than a given height.
class FittedButtonsStyle : public QProxyStyle {
public:
    explicit FittedButtonsStyle(int height)
        : QProxyStyle(QApplication::style()->name())
        , height_(height) {}

    int height() const { return height_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_TitleBarButtonSize:
            return std::min(value, height_);
        case PM_TitleBarButtonIconSize:
            // The glyph keeps the margin round it that it has in a full-sized button.
            return std::min(value, std::max(1, height_ - buttonMargin));
        default:
            return value;
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // Windows' own style makes the buttons' row 19 px high whatever the buttons' size, and the
        // bar would grow to hold it.
        if (type == CT_MdiControls)
            size.setHeight(std::min(size.height(), height_));
        return size;
    }

private:
    static constexpr int buttonMargin = 4;
    int height_;
};

} // namespace

bool MdiMenuBar::event(QEvent* event) {
    // The buttons arrive as the bar's corner widget: the bar names them its corner widget, then
    // adopts them, then lays itself out again.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (QWidget* corner = cornerWidget(Qt::TopRightCorner); corner && child == corner)
            fitCornerButtons(corner);
    }
    return QMenuBar::event(event);
}

void MdiMenuBar::fitCornerButtons(QWidget* buttons) {
    int height = 0;
    for (QAction* entry : actions())
        if (entry->isVisible())
            height = std::max(height, actionGeometry(entry).height());
    if (height <= 0)
        return;
    auto* style = static_cast<FittedButtonsStyle*>(buttonStyle_.data());
    if (!style || style->height() != height) {
        style = new FittedButtonsStyle(height);
        // Buttons keep their style after they leave the bar, and may outlive it.
        style->setParent(qApp);
        buttonStyle_ = style;
    }
    if (buttons->style() != style)
        buttons->setStyle(style);
}

void MdiMenuBar::takeKeyboard() {
    // Qt's menu bar offers no call for this: it watches its window for a tap of Alt, a press and
    // a release with no other key between, and F10 is that tap here.
    QWidget* frame = window();
    QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(frame, &pressed);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &released);
}

} // namespace application
