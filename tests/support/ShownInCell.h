#pragma once

#include "PastedName.h"

#include <QLineEdit>
#include <QString>

#include <algorithm>

namespace testsupport {

// The text an open cell shows, as it is handed over to the field: the editor's text, and what an
// input method is composing in it (`composing`, empty for none) committed where a commit lands,
// in place of the selected text, at the cursor. Into a name (`nameSize` code points, 0 for
// a number) the composition comes as the README says a name takes text, cut to the room left.
inline QString shownInCell(const QLineEdit& editor, const QString& composing, int nameSize) {
    QString text = editor.text();
    if (composing.isEmpty())
        return text;
    int at = editor.cursorPosition();
    if (editor.hasSelectedText()) {
        // The cursor keeps its place in the text that is left.
        const int start = editor.selectionStart();
        const int end = start + static_cast<int>(editor.selectedText().size());
        if (at > start)
            at -= std::min(at, end) - start;
        text.remove(start, end - start);
    }
    // The line editor takes no more than its maximum length, cutting what arrives.
    const qsizetype fits = std::max<qsizetype>(editor.maxLength() - text.size(), 0);
    if (nameSize <= 0)
        return text.insert(at, composing.left(fits));
    const QString arriving = pastedName(composing).left(fits);
    qsizetype room = nameSize - text.toUcs4().size();
    qsizetype end = 0;
    while (room > 0 && end < arriving.size()) {
        end += arriving[end].isHighSurrogate() && end + 1 < arriving.size() ? 2 : 1;
        --room;
    }
    return text.insert(at, arriving.left(end));
}

} // namespace testsupport
