#pragma once

#include "ColumnHeader.h"

#include <QObject>
#include <QString>

namespace grid {

// Whether the user may edit a column's cells.
enum class Editing { Allowed, ReadOnly };

// One column of a table view: its caption, the field it shows and whether its cells can be
// edited. Columns are numbered in the order they were declared; the user may move them.
class Column : public QObject {
    Q_OBJECT
public:
    // A column of the header's, a child of `parent` (the view).
    Column(ColumnHeader& header, int index, QString caption, QString fieldName, int declaredWidth,
           bool editable, QObject* parent);

    const QString& caption() const { return caption_; }
    const QString& fieldName() const { return fieldName_; }
    bool editable() const { return editable_; }
    // The position in declaration order (the model's column).
    int index() const { return index_; }
    // Where the column stands now, counted from the left.
    int visualIndex() const;

    // The width asked for when the column was declared, or defaultNumberWidth.
    int declaredWidth() const { return declaredWidth_; }
    int width() const;
    void setWidth(int width);

private:
    ColumnHeader& header_;
    int index_;
    QString caption_;
    QString fieldName_;
    int declaredWidth_;
    bool editable_;
};

} // namespace grid
