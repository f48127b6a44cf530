#include "Accessibles.h"
#include "TablePart.h"

#include "grid/Grid.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace grid::accessible {

namespace {

// The grid control, as Qt shows any widget, with the editor of an open cell as its last child
// while there is one. A reader that walks the tree without going into tables (their cells are
// many) still comes upon the object that has the keyboard focus; the editor's parent stays the
// table, where the editor stands in its cell's place.
class GridAccessible final : public QAccessibleWidget {
public:
    explicit GridAccessible(Grid* grid)
        : QAccessibleWidget(grid) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + (openEditor() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        QLineEdit* editor = openEditor();
        if (editor && index == QAccessibleWidget::childCount())
            return accessibleOf(editor);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        QLineEdit* editor = openEditor();
        if (editor && child && child->object() == editor)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QLineEdit* openEditor() const {
        const TableView* view = static_cast<Grid*>(widget())->view();
        return view ? view->openCell().editor() : nullptr;
    }
};

} // namespace

QAccessibleInterface* makeGridAccessible(Grid* grid) {
    return new GridAccessible(grid);
}

} // namespace grid::accessible
