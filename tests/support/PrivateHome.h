#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

// Runs a Qt Test object with the user's folders pointed at a temporary one: the program's data
// module prepares a folder in the user's configuration folder, which must not be the real one.
inline int runWithPrivateHome(QObject& test, int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toLocal8Bit());
    return QTest::qExec(&test, argc, argv);
}
