#pragma once

#include "TableModel.h"

#include <QString>

namespace grid {

// What a screen reader says for a row's header: the row's name (its first text column) and what
// the row indicator's painted mark means ("Alpha, current row, editing"; "Current row, inserting"
// for a new row with no name yet). The table model offers it as the header's accessible text,
// where Qt's accessibles and the grid's (accessible/) read it.
QString rowSpeech(const QString& rowName, TableModel::RowState state);

} // namespace grid
