#pragma once

#include <qpa/qplatforminputcontext.h>

#include <QString>

class QInputMethodEvent;

namespace testsupport {

// An input method for the tests, in place of IBus or a Wayland compositor's text-input: it
// composes and commits text into whatever has the keyboard, through the same input method events
// a real one sends, and it answers the toolkit's requests the way the real ones do.
//
// Both real kinds commit on a change of focus, into the object that is losing it, and both
// send that event before they forget what they had composed: a receiver that moves the focus
// again while it handles the event makes them commit again, without end. Here such re-entry
// stops at a fixed depth and is recorded, so that it fails a test instead of exhausting the stack.
class TestInputContext : public QPlatformInputContext {
    Q_OBJECT
public:
    enum class Kind {
        // Commits only while it composes, and resets its composition after the event (IBus).
        CommitsWhileComposing,
        // Answers every commit request with an event, empty when it composes nothing
        // (text-input on Wayland).
        AlwaysCommits,
        // Answers no commit request: what it composes stays until the user ends it.
        NeverCommitsOnRequest,
    };

    // The one the application's platform made, when the test program asked for it
    // (TestInputMethod.h).
    static TestInputContext* instance();

    TestInputContext();
    ~TestInputContext() override;

    void setKind(Kind kind) { kind_ = kind; }
    // Forgets the composition and the re-entry record, between tests.
    void clear();

    // What the user's typing produces: a composition shown underlined, its commit, and the
    // cancelling of it (Escape, taken by the input method itself).
    void compose(const QString& preedit);
    void commitText(const QString& text);
    void cancelComposition();
    // Ends the composition by deleting `length` characters of the text from `offset` (counted
    // from the cursor), committing nothing: IBus's and text-input's delete-surrounding.
    void deleteSurrounding(int offset, int length);
    // Any event the input method could send (a commit, a composition with its attributes, a
    // replacement range, or several at once), delivered to `target` or, when it is null, to
    // whatever has the keyboard. What the event composes is what the input method holds from
    // then on, so that its later commit requests answer with what the target shows.
    void send(QInputMethodEvent& event, QObject* target = nullptr);

    const QString& composing() const { return preedit_; }
    // The deepest nesting of this context's own events, and how many requests came while one of
    // them was being delivered.
    int deepestNesting() const { return deepest_; }
    int nestedRequests() const { return nestedRequests_; }

    // QPlatformInputContext
    bool isValid() const override { return true; }
    void reset() override;
    void commit() override;

private:
    // Sends an event to `target`, or to the object that has the keyboard, unless the nesting is
    // already too deep.
    void deliver(QInputMethodEvent& event, QObject* target = nullptr);

    Kind kind_ = Kind::CommitsWhileComposing;
    QString preedit_;
    int depth_ = 0;
    int deepest_ = 0;
    int nestedRequests_ = 0;
};

} // namespace testsupport
