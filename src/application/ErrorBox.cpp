#include "ErrorBox.h"

#include "Application.h"
#include "Desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace application {

namespace {

ErrorBox::Presenter& presenter() {
    static ErrorBox::Presenter instance;
    return instance;
}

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
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    // The message may quote what the user typed: it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
    if (previousWindow)
        previousWindow->activateWindow();
    if (previousFocus)
        previousFocus->setFocus(Qt::OtherFocusReason);
}

} // namespace application
