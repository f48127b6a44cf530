#include "CellEditor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace grid {

CellEditor::CellEditor(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!onlyComposing_)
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

void CellEditor::inputMethodEvent(QInputMethodEvent* event) {
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    const bool composes = !event->preeditString().isEmpty();
    if (!composing_ && composes && !commits)
        before_ = {text(), selectionStart(), static_cast<int>(selectedText().size()),
                   cursorPosition()};
    {
        const QScopedValueRollback<bool> composingOnly(onlyComposing_, !commits);
        QLineEdit::inputMethodEvent(event);
    }
    // A commit that goes on composing begins a new composition after the committed text.
    if (commits && composes)
        before_ = {text(), -1, 0, cursorPosition()};
    const bool wasComposing = composing_;
    composing_ = composes;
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

void CellEditor::cancelComposition() {
    if (!composing_)
        return;
    // The input method forgets the composition first, so that nothing it still holds is committed
    // later; then the editor drops what it shows.
    QGuiApplication::inputMethod()->reset();
    QInputMethodEvent none;
    QCoreApplication::sendEvent(this, &none);
}

} // namespace grid
