#include "CellEditor.h"

#include "ClipboardText.h"
#include "TextFieldRule.h"

#include "application/GuardedConnect.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace grid {

CellEditor::CellEditor(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    application::connectGuarded(this, &QLineEdit::textEdited, this, [this] {
        if (inInputMethod_)
            return;
        // Keys typed while a composition shows are the user's text: a composition that then
        // ends with nothing committed gives back this text, not the text before it began.
        if (composing_)
            before_ = {this->text(), -1, 0, cursorPosition()};
        emit userEdited();
    });
}

// The line edit tells only where its cursor stands now; other positions are measured from there
// along the text, which keeps the alignment and the scrolling of a long text.
QRect CellEditor::characterRect(int position) const {
    const QString shown = text();
    position = std::clamp(position, 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics(font());
    const QRect cursor = cursorRect();
    const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(position)) -
                  metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int width =
        position < shown.size() ? metrics.horizontalAdvance(shown.mid(position, 1)) : 0;
    return {x, cursor.top(), width, cursor.height()};
}

bool CellEditor::holdsName() const {
    return qobject_cast<const TextFieldRule*>(validator()) != nullptr;
}

QString CellEditor::asTyped(const QString& arriving) const {
    return holdsName() ? nameCharacters(arriving) : arriving;
}

void CellEditor::inputMethodEvent(QInputMethodEvent* event) {
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    const bool composes = !event->preeditString().isEmpty();
    if (!composing_ && composes && !commits)
        before_ = {text(), selectionStart(), static_cast<int>(selectedText().size()),
                   cursorPosition()};
    // A composition's text is not the user's until it is committed.
    const QString userText = composing_ ? before_.text : text();
    const QString committed = asTyped(event->commitString());
    {
        const QScopedValueRollback<bool> handling(inInputMethod_, true);
        if (committed == event->commitString()) {
            QLineEdit::inputMethodEvent(event);
        } else {
            QInputMethodEvent cleaned(event->preeditString(), event->attributes());
            cleaned.setCommitString(committed, event->replacementStart(),
                                    event->replacementLength());
            QLineEdit::inputMethodEvent(&cleaned);
            event->setAccepted(cleaned.isAccepted());
        }
        keepCursorOutOfPairs(*event);
    }
    preedit_ = event->preeditString();
    // A commit that goes on composing begins a new composition after the committed text.
    if (commits && composes)
        before_ = {text(), -1, 0, cursorPosition()};
    const bool wasComposing = composing_;
    composing_ = composes;
    // A commit is the user's edit, and so is text deleted around the cursor: an input method can
    // end a composition that way (delete-surrounding), with nothing committed.
    if (commits && (!committed.isEmpty() || text() != userText))
        emit userEdited();
    if (!wasComposing || composing_)
        return;
    if (!commits) {
        // Nothing was committed: the text the composition replaced comes back, not as an edit.
        setText(before_.text);
        if (before_.selectionStart >= 0)
            setSelection(before_.selectionStart, before_.selectionLength);
        else
            setCursorPosition(before_.cursor);
    }
    emit compositionEnded();
}

// An input method may put the cursor between the halves of a surrogate pair (a selection
// attribute); what it then shows or commits there would split the pair. The cursor, and the
// composition with it, goes after the pair.
void CellEditor::keepCursorOutOfPairs(const QInputMethodEvent& event) {
    const QString current = text();
    const int cursor = cursorPosition();
    if (cursor <= 0 || cursor >= current.size() || !current.at(cursor - 1).isHighSurrogate() ||
        !current.at(cursor).isLowSurrogate())
        return;
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute& a : event.attributes())
        if (a.type != QInputMethodEvent::Selection)
            attributes << a;
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, cursor + 1, 0);
    QInputMethodEvent moved(event.preeditString(), attributes);
    QLineEdit::inputMethodEvent(&moved);
}

void CellEditor::cancelComposition() {
    if (!composing_)
        return;
    // The input method forgets the composition first, so that nothing it still holds is committed
    // later; then the editor drops what it shows.
    QGuiApplication::inputMethod()->reset();
    QInputMethodEvent none;
    QCoreApplication::sendEvent(this, &none);
}

void CellEditor::commitComposition() {
    if (!composing_)
        return;
    QGuiApplication::inputMethod()->commit();
    if (!composing_)
        return;
    // An input method that keeps its composition when asked for it forgets it, and the editor
    // commits what it shows itself.
    const QString shown = preedit_;
    QGuiApplication::inputMethod()->reset();
    QInputMethodEvent commit;
    commit.setCommitString(shown);
    QCoreApplication::sendEvent(this, &commit);
}

void CellEditor::pasteFrom(QClipboard::Mode mode) noexcept {
    application::guarded([&] {
        if (isReadOnly())
            return;
        QString pasted = clipboardText(mode);
        // Cut to the room left here, so that the validator has nothing to change: its changes
        // cannot be undone.
        if (const auto* rule = qobject_cast<const TextFieldRule*>(validator()))
            pasted = rule->admit(pasted, text(), selectedText());
        if (!pasted.isEmpty() || hasSelectedText())
            insert(pasted);
    });
}

// The line editor's own paste keys, middle button and menu would insert the clipboard's text as
// it is; a text field's editor pastes it as typed instead. Any cell's paste asks the clipboard
// once (clipboardText), where the line editor's own would ask up to three times.
void CellEditor::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert is a paste key only where the X11 selection is what it pastes.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellEditor::mouseReleaseEvent(QMouseEvent* event) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection()) {
        // The press put the cursor where the text goes.
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CellEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's Paste is the action wired to the line editor's own paste (by name in Qt 6.4, by
    // member function in later versions): it pastes as the keys do.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            application::connectGuarded(action, &QAction::triggered, this,
                                        [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace grid
