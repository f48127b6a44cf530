#include "ufMain.h"

#include "WindowFrame.h"
#include "application/Application.h"
#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "childwindow/ufSimple.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

TfMain* fMain = nullptr;

TfMain::TfMain() {
    setObjectName(QStringLiteral("fMain"));
    // "TEST" is the main window's real caption, and the task bar shows it: it is intended.
    setWindowTitle(QStringLiteral("TEST"));
    setFont(application::Application::instance().formFont());

    alMain = new application::ActionList(this);
    alMain->setObjectName(QStringLiteral("alMain"));
    // Deliberately on no menu, button or key: the user leaves through the window's own close
    // command.
    aExit = new QAction(QStringLiteral("Выход"), alMain);
    aExit->setObjectName(QStringLiteral("aExit"));
    application::connectGuarded(aExit, &QAction::triggered, this, [this] { aExitExecute(aExit); });

    mmMain = new application::MdiMenuBar(this);
    mmMain->setObjectName(QStringLiteral("mmMain"));
    setMenuBar(mmMain);
    miProgram = mmMain->addMenu(QStringLiteral("Вся фигня"));
    miProgram->setObjectName(QStringLiteral("miProgram"));
    // A drop-down is a window of its own and would not take the frame's font over.
    miProgram->setFont(font());
    miUnit = miProgram->addAction(QStringLiteral("Типы юнитов"));
    miUnit->setObjectName(QStringLiteral("miUnit"));
    application::connectGuarded(miUnit, &QAction::triggered, this, [this] { miUnitClick(miUnit); });
    miBattle = miProgram->addAction(QStringLiteral("Калькулятор битв"));
    miBattle->setObjectName(QStringLiteral("miBattle"));
    application::connectGuarded(miBattle, &QAction::triggered, this,
                                [this] { miBattleClick(miBattle); });

    clientArea_ = new QMdiArea(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    clientArea_->setFrameShape(QFrame::NoFrame);
    clientArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    clientArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(clientArea_);
    bindWindowsKeys();
    TfSimple::setDocumentArea(clientArea_, clientSize);

    resize(clientSize.width(), clientSize.height() + mmMain->heightForWidth(clientSize.width()));
    // The native window exists from here on, hidden until the run begins. Where the platform
    // knows its frame already (Windows), or the window manager tells it on request (X11), the
    // frame counts in the centring from the start; otherwise the window is centred again once
    // it has been framed.
    create();
    centreOnDesktop(shell::expectedFrameMargins(*this).value_or(windowHandle()->frameMargins()));
    windowHandle()->installEventFilter(this);
}

TfMain::~TfMain() = default;

void TfMain::aExitExecute(QObject* /*Sender*/) {
    close();
}

void TfMain::miUnitClick(QObject* /*Sender*/) {
    bringToTopLeft(fUnit);
}

void TfMain::miBattleClick(QObject* /*Sender*/) {
    bringToTopLeft(fBattle);
}

// The keys of Windows' own multiple-document windows, harmless elsewhere: F10 as a tap of Alt,
// Ctrl+F6 and Ctrl+Shift+F6 as Ctrl+Tab and Ctrl+Shift+Tab.
void TfMain::bindWindowsKeys() {
    const auto bind = [this](QKeySequence keys, auto handler) {
        auto* shortcut = new QShortcut(keys, this);
        application::connectGuarded(shortcut, &QShortcut::activated, this, handler);
    };
    bind(QKeySequence(Qt::Key_F10), [this] { mmMain->takeKeyboard(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { clientArea_->activateNextSubWindow(); });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
         [this] { clientArea_->activatePreviousSubWindow(); });
}

void TfMain::bringToTopLeft(TfSimple* form) {
    form->showNormal();
    form->move(0, 0);
    form->raise();
    clientArea_->setActiveSubWindow(form);
    form->focusFirstControl();
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    // The first exposure in the normal state comes once the window manager has framed and
    // mapped the window: at once, or when a window started minimized or maximized is first
    // restored, whose place was worked out with the frame Qt assumed.
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed() && windowState() == Qt::WindowNoState) {
        windowHandle()->removeEventFilter(this);
        application::guarded([this] {
            const QMargins frame = windowHandle()->frameMargins();
            if (frame != assumedFrame_)
                centreOnDesktop(frame);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::centreOnDesktop(const QMargins& frame) {
    assumedFrame_ = frame;
    // The whole desktop, all monitors taken together.
    const QRect desktop = screen()->virtualGeometry();
    const QSize outer = size().grownBy(frame);
    const int left = std::max(0, (desktop.width() - outer.width()) / 2);
    const int top = std::max(0, (desktop.height() - outer.height()) / 2);
    // Placed by its inside, which means the same to Qt before and after the frame is known.
    setGeometry(QRect(
        QPoint(desktop.left() + left + frame.left(), desktop.top() + top + frame.top()), size()));
}
