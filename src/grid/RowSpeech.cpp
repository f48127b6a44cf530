/*
 * Joins a row header's name and the spoken meaning of its indicator mark.
 */
#include "RowSpeech.h"

namespace grid {

QString rowSpeech(const QString& rowName, TableModel::RowState state) {
    QString mark;
    switch (state) {
    case TableModel::CurrentRow:
        mark = QStringLiteral("current row");
        break;
    case TableModel::EditedRow:
        mark = QStringLiteral("current row, editing");
        break;
    case TableModel::InsertedRow:
        mark = QStringLiteral("current row, inserting");
        break;
    case TableModel::OtherRow:
        break;
    }
    // With no name, the mark starts the text and is capitalised ("Current row, inserting"); with
    // no mark, the name stands alone.
    if (rowName.isEmpty() && !mark.isEmpty())
        mark[0] = mark[0].toUpper();
    return rowName.isEmpty() || mark.isEmpty() ? rowName + mark
                                               : rowName + QStringLiteral(", ") + mark;
}

} // namespace grid
