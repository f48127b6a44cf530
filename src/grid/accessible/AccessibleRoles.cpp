/*
 * Gives the navigator, the filter bar and a filter list a plain widget accessible with a more
 * telling role, matching each by its class name. Non-widget objects and any other class get null,
 * and that null is how Qt is told this factory has nothing for them.
 */
#include "Accessibles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace grid::accessible {

QAccessibleInterface* roleAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    // isWidgetType was checked just above, so a static_cast is enough here.
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("grid::Navigator"))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (className == QLatin1String("grid::FilterBar"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("grid::FilterList"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace grid::accessible
