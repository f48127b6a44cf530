#include "Pointer.h"

#include "support/UserInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace randomuse {

using testsupport::settle;

namespace {

// A window manager activates the window a person clicks into; the offscreen platform has none.
void activateFor(QWidget* target) {
    QWidget* window = target->window();
    if (QApplication::activeWindow() != window && !QApplication::activeModalWidget()) {
        window->activateWindow();
        settle();
    }
}

} // namespace

QWidget* widgetAt(QWidget* target, QPoint pos) {
    if (!target || !target->isVisible() || !target->rect().contains(pos))
        return nullptr;
    QWidget* window = target->window();
    QWidget* hit = window->childAt(target->mapTo(window, pos));
    if (!hit)
        hit = window;
    if (hit != target && !target->isAncestorOf(hit))
        return nullptr;
    // Every parent up to the window must show the point too (an MDI child scrolled half out of
    // the client area, a viewport's margins).
    for (QWidget* w = target; w != window; w = w->parentWidget())
        if (!w->rect().contains(target->mapTo(w, pos)))
            return nullptr;
    return hit;
}

bool clickable(QWidget* target, QPoint pos) {
    return widgetAt(target, pos) != nullptr;
}

bool clickAt(QWidget* target, QPoint pos, bool twice) {
    // A press outside an open drop-down menu closes it first; the platform only does so for
    // real input.
    if (QWidget* popup = QApplication::activePopupWidget();
        popup && target && popup != target->window()) {
        popup->close();
        settle();
    }
    QWidget* hit = widgetAt(target, pos);
    if (!hit)
        return false;
    activateFor(target);
    const QPoint local = hit->mapFrom(target, pos);
    // The pointer gets there first: what reacts to a press (a child window's title bar buttons)
    // goes by what the last move was over. Moving the cursor tells only when it really moves.
    QTest::mouseMove(hit, local);
    QMouseEvent move(QEvent::MouseMove, local, hit->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
    if (twice)
        QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(hit, Qt::LeftButton, {}, local);
    return true;
}

} // namespace randomuse
