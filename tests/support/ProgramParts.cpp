/*
 * Looks up the running program's windows and parts for the tests, starting from the Application
 * instance's main form. When a lookup finds nothing, it ends the test program with qFatal instead
 * of returning null.
 */
#include "ProgramParts.h"

#include "application/Application.h"
#include "grid/DataSource.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace testsupport {

void missingPart(const QObject* within, const QString& name) {
    qFatal("%s has no part named %s", qPrintable(within->objectName()), qPrintable(name));
}

QWidget* mainWindow() {
    QWidget* main = application::Application::instance().mainForm();
    if (!main)
        qFatal("the program has no main window");
    return main;
}

QMdiSubWindow* childWindow(const QString& name) {
    return part<QMdiSubWindow>(name);
}

table::MemTable& tableOf(const QObject* window) {
    // part() is already fatal when "dsMain" is missing; a data source with no table is a separate
    // fatal case.
    table::MemTable* table = part<grid::DataSource>(window, QStringLiteral("dsMain"))->table();
    if (!table)
        qFatal("the table of %s is gone", qPrintable(window->objectName()));
    return *table;
}

} // namespace testsupport
