#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <Qt>

namespace grid {
class TableView;
}

namespace testsupport {

// Uses one grid as a person does: its cells by the row shown (sorted and filtered) and the
// column, mouse clicks on them, and the keyboard (UserInput.h) for everything else.
struct GridDriver {
    grid::TableView* view = nullptr;

    int rows() const;
    // The column with this caption; a missing one ends the test program.
    int column(const QString& caption) const;
    QModelIndex cell(int shownRow, int column) const;
    QString text(int shownRow, int column) const;
    QString text(int shownRow, const QString& caption) const;
    // A column's texts as shown, top to bottom.
    QStringList columnTexts(int column) const;
    // The first row shown whose cell in the column reads `text`; -1 when there is none.
    int rowOf(const QString& caption, const QString& text) const;
    int currentRow() const;
    // The table row shown at a row of the view, and at the view's current row.
    int tableRowAt(int shownRow) const;
    int currentTableRow() const;

    void click(int shownRow, int column) const;
    void click(int shownRow, const QString& caption) const;
    void doubleClick(int shownRow, int column) const;
    // A click on a column's header, clear of its filter button: it sorts.
    void clickHeader(int column) const;
    // Clicks a cell and types into it; `confirm` is the key that ends the cell, or
    // Qt::Key_unknown to leave it open.
    void enter(int shownRow, int column, const QString& text,
               Qt::Key confirm = Qt::Key_Return) const;
    void enter(int shownRow, const QString& caption, const QString& text,
               Qt::Key confirm = Qt::Key_Return) const;
    // The open cell's text; empty when no cell is open.
    QString editorText() const;
};

} // namespace testsupport
