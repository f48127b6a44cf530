#pragma once

#include <QString>

#include <functional>

namespace application {

// The message box in which the program shows an error that escaped a handler: the application
// title as caption, the message as plain text, a stop icon and an OK button.
class ErrorBox {
public:
    using Presenter = std::function<void(const QString& caption, const QString& text)>;

    // The text shown for a message: a full stop is added when its last character sorts after ".".
    static QString textFor(const QString& message);

    static void show(const QString& message);

    // Tests record what would be shown instead of running a modal box. An empty presenter
    // restores the real box. Returns the previous presenter.
    static Presenter setPresenter(Presenter presenter);

private:
    static void showModal(const QString& caption, const QString& text);
};

} // namespace application
