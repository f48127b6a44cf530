/*
 * Implements the test input method. Each request builds a QInputMethodEvent and passes it to
 * deliver(), which sends it synchronously to the target or to the focus object and tracks how
 * deeply deliveries nest. instance() returns the context the constructor last registered. preedit_
 * follows what the target is composing, and commit() uses kind_ to decide whether a toolkit
 * request produces an event.
 */
#include "TestInputContext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScopedValueRollback>
#include <QTextCharFormat>

#include <algorithm>

namespace testsupport {

namespace {

// Deeper than any sound handling goes (a commit that causes one more request), far short of a
// stack's end.
constexpr int nestingLimit = 8;

TestInputContext* current = nullptr;

// The whole preedit is underlined, and the cursor sits just after its last character.
QList<QInputMethodEvent::Attribute> underlinedWithCursor(const QString& preedit) {
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    return {
        {QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()), underline},
        {QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()},
    };
}

} // namespace

TestInputContext* TestInputContext::instance() {
    return current;
}

TestInputContext::TestInputContext() {
    current = this;
}

TestInputContext::~TestInputContext() {
    if (current == this)
        current = nullptr;
}

void TestInputContext::clear() {
    preedit_.clear();
    deepest_ = 0;
    nestedRequests_ = 0;
}

void TestInputContext::deliver(QInputMethodEvent& event, QObject* target) {
    // Nested requests are counted before the depth check, so requests refused at the limit still
    // show in nestedRequests.
    if (depth_ > 0)
        ++nestedRequests_;
    if (depth_ >= nestingLimit)
        return;
    if (!target)
        target = QGuiApplication::focusObject();
    if (!target)
        return;
    // depth_ is raised only while sendEvent runs and is restored afterwards. If a receiver's
    // handler causes one more delivery, deepest_ records 2.
    const QScopedValueRollback<int> nesting(depth_, depth_ + 1);
    deepest_ = std::max(deepest_, depth_);
    QCoreApplication::sendEvent(target, &event);
}

void TestInputContext::compose(const QString& preedit) {
    QInputMethodEvent event(preedit, underlinedWithCursor(preedit));
    deliver(event);
    // As the real ones do: what is composed is noted only once its event is delivered.
    preedit_ = preedit;
}

void TestInputContext::commitText(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    deliver(event);
    preedit_.clear();
}

void TestInputContext::cancelComposition() {
    QInputMethodEvent event;
    deliver(event);
    preedit_.clear();
}

void TestInputContext::deleteSurrounding(int offset, int length) {
    QInputMethodEvent event;
    event.setCommitString(QString(), offset, length);
    deliver(event);
    preedit_.clear();
}

void TestInputContext::send(QInputMethodEvent& event, QObject* target) {
    deliver(event, target);
    preedit_ = event.preeditString();
}

void TestInputContext::reset() {
    preedit_.clear();
}

void TestInputContext::commit() {
    // A CommitsWhileComposing context with nothing composed returns without an event, while an
    // AlwaysCommits one sends an empty commit.
    if (kind_ == Kind::NeverCommitsOnRequest ||
        (kind_ == Kind::CommitsWhileComposing && preedit_.isEmpty()))
        return;
    QInputMethodEvent event;
    event.setCommitString(preedit_);
    deliver(event);
    preedit_.clear();
}

} // namespace testsupport
