#include "ColumnHeader.h"

#include "Column.h"

namespace grid {

ColumnHeader::ColumnHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(minimumColumnWidth);
    setSortIndicatorShown(true);
    // Without this, turning sorting on sorts by the first column, descending, at once.
    setSortIndicator(-1, Qt::AscendingOrder);
}

} // namespace grid
