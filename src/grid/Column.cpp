/*
 * Column stores only its declared facts. Its position and width live in the shared ColumnHeader
 * and are read by logical index, so they follow the user's drags and resizes.
 */
#include "Column.h"

#include <algorithm>
#include <utility>

namespace grid {

Column::Column(ColumnHeader& header, int index, QString caption, QString fieldName,
               int declaredWidth, bool editable, QObject* parent)
    : QObject(parent)
    , header_(header)
    , index_(index)
    , caption_(std::move(caption))
    , fieldName_(std::move(fieldName))
    , declaredWidth_(declaredWidth)
    , editable_(editable) {}

int Column::visualIndex() const {
    return header_.visualIndex(index_);
}

int Column::width() const {
    return header_.sectionSize(index_);
}

void Column::setWidth(int width) {
    // Widths below minimumColumnWidth are raised to it, so 5 becomes 20.
    header_.resizeSection(index_, std::max(width, minimumColumnWidth));
}

} // namespace grid
