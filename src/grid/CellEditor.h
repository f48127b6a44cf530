#pragma once

#include <QLineEdit>

namespace grid {

// The line editor of an open cell. It is a class of its own so that a screen reader meets it as
// the cell it edits, inside the table, rather than as a loose line edit (AccessibleFactory.h).
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditor(QWidget* parent = nullptr);

    // Where the text cursor would stand before the character at a position of the text, in the
    // editor's own coordinates: as tall as the cursor and as wide as the character (zero at the
    // end of the text).
    QRect characterRect(int position) const;
};

} // namespace grid
