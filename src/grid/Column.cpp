#include "Column.h"

#include "TableView.h"

#include <QHeaderView>

#include <algorithm>
#include <utility>

namespace grid {

Column::Column(TableView& view, int index, QString caption, QString fieldName, int declaredWidth,
               bool editable)
    : QObject(&view)
    , view_(view)
    , index_(index)
    , caption_(std::move(caption))
    , fieldName_(std::move(fieldName))
    , declaredWidth_(declaredWidth)
    , editable_(editable) {}

int Column::visualIndex() const {
    return view_.horizontalHeader()->visualIndex(index_);
}

int Column::width() const {
    return view_.horizontalHeader()->sectionSize(index_);
}

void Column::setWidth(int width) {
    view_.horizontalHeader()->resizeSection(index_, std::max(width, minimumColumnWidth));
}

} // namespace grid
