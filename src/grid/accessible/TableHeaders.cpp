/*
 * Supplies the table's non-cell children for accessibility. A Corner sits at child 0 and reads as
 * an empty pane with no state. A HeaderCell stands for each row or column section; it speaks the
 * model's header data and covers its QHeaderView section on screen. Unlike a cell, a header holds
 * a plain section number, so follow() shifts that number by hand when lines are inserted or
 * removed. It returns false when its own line, or any line of the other direction, is removed,
 * which signals that the header must be made anew.
 */
#include "TablePart.h"

#include <QAbstractItemModel>
#include <QHeaderView>

namespace grid::accessible {

namespace {

// The button where the headers meet, which the grid keeps disabled: an empty pane to a reader.
class Corner final : public TablePart {
public:
    using TablePart::TablePart;

    // childIndex(model, -1, -1) is (0)*(n+1)-1+1 = 0, so the corner always comes first.
    int indexInTable() const override { return 0; }
    // Qt's table makes a new corner whenever rows or columns go; so does this one.
    bool follow(const QAccessibleTableModelChangeEvent& change) override {
        using Change = QAccessibleTableModelChangeEvent;
        // The corner survives inserts and other changes, but not the removal of rows or columns.
        return change.modelChangeType() != Change::RowsRemoved &&
               change.modelChangeType() != Change::ColumnsRemoved;
    }
    // The corner depends on nothing that can disappear, so it is always valid.
    bool isValid() const override { return true; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override { return {}; }
};

// A row or column header: horizontal orientation stands for a column, vertical for a row.
class HeaderCell final : public TablePart {
public:
    HeaderCell(TableView* view, Qt::Orientation orientation, int section)
        : TablePart(view)
        , orientation_(orientation)
        , section_(section) {}

    int indexInTable() const override {
        const QAbstractItemModel* m = model();
        if (!m)
            return -1;
        // Example: with 4 columns, column header 2 is 0*5+2+1 = 3, and row header 1 is (1+1)*5-1+1
        // = 10.
        return orientation_ == Qt::Horizontal ? childIndex(*m, -1, section_)
                                              : childIndex(*m, section_, -1);
    }

    bool follow(const QAccessibleTableModelChangeEvent& change) override {
        using Change = QAccessibleTableModelChangeEvent;
        // A vertical header numbers rows, so it reads the row range of the change; a horizontal
        // header reads the column range.
        const bool rows = orientation_ == Qt::Vertical;
        const int first = rows ? change.firstRow() : change.firstColumn();
        const int last = rows ? change.lastRow() : change.lastColumn();
        switch (change.modelChangeType()) {
        case Change::RowsInserted:
        case Change::ColumnsInserted:
            // Only inserts in its own direction move it. Example: rows 2..4 inserted with row
            // header 3 gives 3+3 = 6, while header 1 stays put and column inserts leave every row
            // header alone.
            if (rows == (change.modelChangeType() == Change::RowsInserted) && section_ >= first)
                section_ += last - first + 1;
            return true;
        case Change::RowsRemoved:
        case Change::ColumnsRemoved:
            // As in Qt's table, headers across the removed lines are made anew.
            if (rows != (change.modelChangeType() == Change::RowsRemoved))
                return false;
            // Example: removing rows 2..3 turns header 5 into 3, leaves header 1 as it is, and
            // drops headers 2 and 3.
            if (section_ > last)
                section_ -= last - first + 1;
            else if (section_ >= first)
                return false;
            return true;
        default:
            return true;
        }
    }

    // Valid while the section falls inside the model's current column count (horizontal) or row
    // count (vertical).
    bool isValid() const override {
        const QAbstractItemModel* m = model();
        return m && section_ >= 0 &&
               section_ < (orientation_ == Qt::Horizontal ? m->columnCount() : m->rowCount());
    }

    QString text(QAccessible::Text t) const override {
        const QAbstractItemModel* m = model();
        if (!m)
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString spoken =
                m->headerData(section_, orientation_, Qt::AccessibleTextRole).toString();
            // Without accessible text, this falls back to headerData's default display role.
            return spoken.isEmpty() ? m->headerData(section_, orientation_).toString() : spoken;
        }
        case QAccessible::Description:
            return m->headerData(section_, orientation_, Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    // The section as the header lays it out, whatever the header's scrolling.
    QRect rect() const override {
        const QHeaderView* h = header();
        if (!h)
            return {};
        const QPoint origin = h->mapToGlobal(QPoint(0, 0));
        const int position = h->sectionPosition(section_);
        const int size = h->sectionSize(section_);
        // A column header spans the header's full height, and a row header its full width.
        return orientation_ == Qt::Horizontal
                   ? QRect(origin.x() + position, origin.y(), size, h->height())
                   : QRect(origin.x(), origin.y() + position, h->width(), size);
    }

    QAccessible::Role role() const override {
        return orientation_ == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        // Without a header widget every state flag stays clear.
        if (const QHeaderView* h = header()) {
            s.invisible = !h->isVisible();
            s.disabled = !h->isEnabled();
        }
        return s;
    }

private:
    QHeaderView* header() const {
        if (!view_)
            return nullptr;
        return orientation_ == Qt::Horizontal ? view_->horizontalHeader() : view_->verticalHeader();
    }

    Qt::Orientation orientation_;
    // The model's row or column number, which follow() keeps current.
    int section_;
};

} // namespace

TablePart* makeCorner(TableView* view) {
    return new Corner(view);
}

TablePart* makeHeaderCell(TableView* view, Qt::Orientation orientation, int section) {
    return new HeaderCell(view, orientation, section);
}

} // namespace grid::accessible
