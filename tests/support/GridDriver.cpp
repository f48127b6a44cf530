/*
 * Drives one grid through its view and proxy model, so rows are counted and addressed as they are
 * shown after sorting and filtering. Cells are found by caption or column number, clicked at the
 * centre of their visual rectangle, and typed into with the keyboard helpers. tableRowAt and
 * currentTableRow map a shown row back through the proxy to the table's row.
 */
#include "GridDriver.h"

#include "UserInput.h"

#include "grid/Column.h"
#include "grid/ProxyModel.h"
#include "grid/TableView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

int GridDriver::rows() const {
    // Counts the proxy's rows, so rows hidden by a filter are left out.
    return view->proxyModel()->rowCount();
}

int GridDriver::column(const QString& caption) const {
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->column(c)->caption() == caption)
            return c;
    // qFatal ends the program, so a caption that is not there stops the whole test run.
    qFatal("no column %s", qPrintable(caption));
}

QModelIndex GridDriver::cell(int shownRow, int column) const {
    return view->proxyModel()->index(shownRow, column);
}

QString GridDriver::text(int shownRow, int column) const {
    return cell(shownRow, column).data().toString();
}

QString GridDriver::text(int shownRow, const QString& caption) const {
    return text(shownRow, column(caption));
}

QStringList GridDriver::columnTexts(int column) const {
    QStringList texts;
    for (int r = 0; r < rows(); ++r)
        texts << text(r, column);
    return texts;
}

int GridDriver::rowOf(const QString& caption, const QString& text) const {
    const int c = column(caption);
    for (int r = 0; r < rows(); ++r)
        if (this->text(r, c) == text)
            return r;
    return -1;
}

int GridDriver::currentRow() const {
    return view->currentIndex().row();
}

int GridDriver::tableRowAt(int shownRow) const {
    // Uses column 0 because the source row is the same for every column of a shown row.
    return view->proxyModel()->mapToSource(cell(shownRow, 0)).row();
}

int GridDriver::currentTableRow() const {
    return view->proxyModel()->mapToSource(view->currentIndex()).row();
}

void GridDriver::click(int shownRow, int column) const {
    // The click lands on the centre of the cell's visual rectangle within the viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(cell(shownRow, column)).center());
}

void GridDriver::click(int shownRow, const QString& caption) const {
    click(shownRow, column(caption));
}

void GridDriver::doubleClick(int shownRow, int column) const {
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(cell(shownRow, column)).center());
}

void GridDriver::clickHeader(int column) const {
    QHeaderView* h = view->horizontalHeader();
    // The filter button sits at the section's right edge.
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 3, h->height() / 2));
}

void GridDriver::enter(int shownRow, int column, const QString& text, Qt::Key confirm) const {
    click(shownRow, column);
    typeText(text);
    // With Qt::Key_unknown no key is pressed, so the cell stays open with the typed text.
    if (confirm != Qt::Key_unknown)
        pressKey(confirm);
}

void GridDriver::enter(int shownRow, const QString& caption, const QString& text,
                       Qt::Key confirm) const {
    enter(shownRow, column(caption), text, confirm);
}

QString GridDriver::editorText() const {
    // The text is empty when there is no editor or the editor is not a QLineEdit.
    auto* line = qobject_cast<QLineEdit*>(view->openCell().editor());
    return line ? line->text() : QString();
}

} // namespace testsupport
