/*
 * Simulates a user's keyboard for tests. Keys and characters go through Qt Test's synthetic key
 * events to the widget that keyTarget() picks. settle() drains pending events and deletions
 * between inputs.
 */
#include "UserInput.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* w = keyTarget())
        QTest::keyClick(w, key, modifiers);
}

void typeText(const QString& text, QWidget* into) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString character = text.mid(i, units);
        i += units;
        // Without `into`, the target is looked up again for each character, because one keystroke
        // may move the focus or open a popup.
        QWidget* w = into ? into : keyTarget();
        if (!w)
            return;
        // The key code is the upper-cased first code point, as a letter key's code is its capital;
        // a surrogate pair gives its full code point.
        const char32_t codePoint = character.toUpper().toUcs4().value(0);
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(codePoint), character,
                            Qt::NoModifier);
    }
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
