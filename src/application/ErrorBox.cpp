#include "ErrorBox.h"

#include "Application.h"
#include "Desktop.h"
#include "ElidedText.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace application {

namespace {

ErrorBox::Presenter& presenter() {
    static ErrorBox::Presenter instance;
    return instance;
}

// Room for what the window manager adds round a box (a title bar, a frame), which nobody can
// measure before the box is shown.
int frameAllowance(const QWidget& box, int lineHeight) {
    const QStyle* style = box.style();
    return std::max(style->pixelMetric(QStyle::PM_TitleBarHeight), 2 * lineHeight) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 16;
}

// The error box, kept on its screen with its OK button in sight whatever the message: one quoting
// a pasted text can run to megabytes. Qt wraps a long text within the screen's width but lets the
// box grow past its height, and on a narrow screen makes it as wide as the screen before its
// frame is added.
class ErrorMessageBox : public QMessageBox {
public:
    ErrorMessageBox(const QString& caption, QWidget* parent)
        : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, parent) {
        // The message may quote what the user typed: it must never be read as markup.
        setTextFormat(Qt::PlainText);
        setObjectName(QStringLiteral("ErrorBox"));

        // A screen reader meets the stop sign too: it says what kind of box this is.
        if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->setAccessibleName(QStringLiteral("Error"));
    }

    // The text, cut to the lines the screen leaves it at the narrowest a wrapped message box
    // gets (half the screen, at most 420 pixels, as Qt has it), keeping its start and its end.
    void setFittedText(const QString& text) {
        const QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) {
            setText(text);
            return;
        }
        ensurePolished();
        setText(QStringLiteral(" "));
        const QRect available = screenArea();
        const int lineHeight = label->fontMetrics().lineSpacing();
        const int beside = sizeHint().height() - lineHeight;
        const int lines =
            (available.height() - beside - frameAllowance(*this, lineHeight)) / lineHeight;
        const auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        const int narrowest = std::min(available.width() / 2, 420) -
                              (icon ? icon->sizeHint().width() : 0) - 4 * lineHeight;
        // A word wider than the box (a pasted value quoted whole) would run past its edge, its
        // end never seen: it is made breakable anywhere.
        setText(breakableWords(elidedToLines(text, label->font(), narrowest, lines), 24));
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect available = screenArea();
        const int lineHeight = fontMetrics().lineSpacing();
        const int widest = available.width() - 2 * lineHeight;
        if (width() > widest && layout()) {
            const int height = layout()->hasHeightForWidth()
                                   ? layout()->totalHeightForWidth(widest)
                                   : layout()->totalMinimumSize().height();
            setFixedSize(widest, height);
        }
        const int top = frameAllowance(*this, lineHeight) - lineHeight;
        QPoint at = pos();
        at.setX(std::clamp(at.x(), available.left(), available.right() + 1 - width()));
        at.setY(std::clamp(at.y(), available.top() + top / 2,
                           std::max(available.top(), available.bottom() + 1 - height() - top)));
        move(at);
    }

private:
    QRect screenArea() const {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        return shown ? shown->availableGeometry() : QRect(0, 0, 640, 480);
    }
};

} // namespace

QString ErrorBox::textFor(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ErrorBox::show(const QString& message) {
    QString caption = Application::exists() ? Application::instance().title() : QString();
    QString text = textFor(message);
    if (presenter())
        presenter()(caption, text);
    else
        showModal(caption, text);
}

ErrorBox::Presenter ErrorBox::setPresenter(Presenter replacement) {
    Presenter previous = std::move(presenter());
    presenter() = std::move(replacement);
    return previous;
}

void ErrorBox::showModal(const QString& caption, const QString& text) {
    // Transient for its window, so that a desktop that places windows itself puts it there.
    QWidget* parent = ownerWindow();
    // Without a window manager nobody gives the keyboard back once the box is gone.
    QPointer<QWidget> previousWindow = parent;
    QPointer<QWidget> previousFocus = QApplication::focusWidget();
    ErrorMessageBox box(caption, parent);
    box.setFittedText(text);
    box.exec();
    if (previousWindow)
        previousWindow->activateWindow();
    if (previousFocus)
        previousFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace application
