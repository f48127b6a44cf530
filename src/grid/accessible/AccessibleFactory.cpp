/*
 * Gives Qt's accessibility framework the grid's own accessibles. accessibleFactory compares the
 * class name Qt passes with the names of the view, editor and grid classes, and builds the
 * matching interface. The qobject_cast then confirms the object's type. installGridAccessibles
 * registers this factory and the role factory.
 */
#include "AccessibleFactory.h"

#include "Accessibles.h"

#include "grid/CellEditor.h"
#include "grid/Grid.h"
#include "grid/TableView.h"

#include <QAccessible>

namespace grid {

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TableView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<TableView*>(object))
            return accessible::makeTableAccessible(view);
    } else if (className == QLatin1String(CellEditor::staticMetaObject.className())) {
        if (auto* editor = qobject_cast<CellEditor*>(object))
            return accessible::makeEditorAccessible(editor);
    } else if (className == QLatin1String(Grid::staticMetaObject.className())) {
        if (auto* grid = qobject_cast<Grid*>(object))
            return accessible::makeGridAccessible(grid);
    }
    return nullptr;
}

void installGridAccessibles() {
    // The function-local static runs the lambda only once, so a repeated call registers neither
    // factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        QAccessible::installFactory(accessible::roleAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace grid
