#include "CellEditor.h"

#include <QFontMetrics>

#include <algorithm>

namespace grid {

CellEditor::CellEditor(QWidget* parent)
    : QLineEdit(parent) {}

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

} // namespace grid
