#pragma once

#include <QObject>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace table {
class MemTable;
}

namespace testsupport {

// The program's windows and their parts, found from its main window by objectName, as a
// user-facing tool finds them. A missing part ends the test program: the suites rely on these
// names as much as on the parts.

[[noreturn]] void missingPart(const QObject* within, const QString& name);

QWidget* mainWindow();

template <typename T> T* part(const QObject* within, const QString& name) {
    T* found = within->findChild<T*>(name);
    if (!found)
        missingPart(within, name);
    return found;
}

template <typename T> T* part(const QString& name) {
    return part<T>(mainWindow(), name);
}

QMdiSubWindow* childWindow(const QString& name);

// The table behind a window's grid, through its data source "dsMain".
table::MemTable& tableOf(const QObject* window);

} // namespace testsupport
