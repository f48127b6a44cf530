#include "ufSimple.h"

#include "application/Application.h"
#include "application/Guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QList>
#include <QMargins>
#include <QMdiArea>
#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <stdexcept>

namespace {

struct DocumentArea {
    QPointer<QMdiArea> area;
    QSize designedSize;
};

DocumentArea& documentArea() {
    static DocumentArea instance;
    return instance;
}

} // namespace

void TfSimple::setDocumentArea(QMdiArea* area, QSize designedSize) {
    documentArea() = {area, designedSize};
}

TfSimple::TfSimple(const QString& caption, QSize clientSize)
    : clientSize_(clientSize) {
    setWindowTitle(caption);
    setFont(application::Application::instance().formFont());
    auto* content = new QWidget;
    content->resize(clientSize);
    setWidget(content);
    removeStayOnTop();
    bindCloseKeys();
    QMdiArea* area = documentArea().area;
    if (!area)
        throw std::logic_error("A child window is made only inside the main window's area");
    area->addSubWindow(this);
    // The application frees its windows; closing one must never do so.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TfSimple::~TfSimple() = default;

void TfSimple::afterConstruction() {
    ensurePolished();
    setGeometry(centredGeometry());
    showMinimized();
    application::guarded([this] { onShow(); });
}

void TfSimple::destroyControls() {
    delete widget();
}

void TfSimple::closeEvent(QCloseEvent* event) {
    CloseAction action = CloseAction::Minimize;
    application::guarded([&] { FormClose(this, action); });
    event->ignore();
    if (action == CloseAction::Minimize)
        showMinimized();
}

void TfSimple::changeEvent(QEvent* event) {
    QMdiArea* area = mdiArea();
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || !area) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    // Qt activates a child window as it minimizes it, and the area hands a maximized sibling's
    // state on to the window it activates: minimizing or closing one child while the other is
    // maximized would leave it maximized.
    const bool keep = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    QMdiSubWindow::changeEvent(event);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

void TfSimple::FormClose(QObject* /*Sender*/, CloseAction& Action) {
    Action = CloseAction::Minimize;
}

void TfSimple::removeStayOnTop() {
    // The platform's menu of a document window has no such entry; Qt's "Stay on Top" is the only
    // one that can be checked.
    QMenu* menu = systemMenu();
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries)
        if (entry->isCheckable())
            menu->removeAction(entry);
}

void TfSimple::focusInEvent(QFocusEvent* event) {
    QMdiSubWindow::focusInEvent(event);
    focusFirstControl();
}

void TfSimple::focusFirstControl() {
    QWidget* holder = focusWidget();
    if (isMinimized() || !client() || (holder && holder != this))
        return;
    for (QWidget* next = client()->nextInFocusChain(); next && next != client();
         next = next->nextInFocusChain()) {
        if (client()->isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfSimple::bindCloseKeys() {
    // The system menu's close entry, its last, carries the platform's keys for closing a document
    // window: Ctrl+F4 on Windows, only Ctrl+W under X11. Users of either expect both.
    const QList<QAction*> entries = systemMenu()->actions();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!(*it)->isSeparator()) {
            (*it)->setShortcuts(
                {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
            break;
        }
    }
}

QRect TfSimple::centredGeometry() const {
    // Qt sets a sub-window's contents margins to its frame and title bar as the style draws them
    // once the sub-window is in an area; the frame's own size is unknown while it is hidden.
    const QMargins frame = contentsMargins();
    const QSize outer = clientSize_.grownBy(frame);
    const QSize area = documentArea().designedSize;
    return {QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2),
            outer};
}
