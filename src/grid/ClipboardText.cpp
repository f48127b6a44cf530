#include "ClipboardText.h"

#include <QGuiApplication>
#include <QMimeData>

namespace grid {

QString clipboardText(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return {};
    const QMimeData* data = clipboard->mimeData(mode);
    // formats() is the one request of an owner that does not answer; an owner that answered
    // it is asked once more, for the text.
    if (!data || !data->formats().contains(QStringLiteral("text/plain")))
        return {};
    return data->text();
}

} // namespace grid
