#pragma once

#include <QClipboard>
#include <QString>

namespace grid {

// The text the desktop's clipboard (or, with QClipboard::Selection, the X11 primary selection)
// holds, asking its owner as few times as can be. On X11 every request to another program's
// clipboard waits for its answer, up to five seconds, with the program frozen; QClipboard::text()
// makes up to three. This asks for the offered formats first, and for the text only where text
// is offered: an owner that never answers costs one wait.
QString clipboardText(QClipboard::Mode mode = QClipboard::Clipboard);

} // namespace grid
