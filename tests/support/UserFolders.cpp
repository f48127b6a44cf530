/*
 * Builds a private set of per-user folders under one temporary directory. The constructor creates
 * the configuration, data and cache folders under home, plus an owner-only runtime folder.
 * environment() maps each folder onto its environment variable for a child process, and
 * useInThisProcess() sets the same values in this process.
 */
#include "UserFolders.h"

#include <QDir>
#include <QFile>

namespace testsupport {

namespace {

// The order matches the values array in environment(): each variable takes the value at the same
// index.
const char* const placedVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                       "XDG_RUNTIME_DIR"};

} // namespace

UserFolders::UserFolders() {
    if (!root_.isValid())
        return;
    valid_ = true;
    for (const QString& dir : {config(), home() + QStringLiteral("/.local/share"),
                               home() + QStringLiteral("/.cache"), runtime()})
        valid_ = QDir().mkpath(dir) && valid_;
    valid_ = QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner) &&
             valid_;
}

QString UserFolders::home() const {
    return root_.filePath(QStringLiteral("home"));
}

QString UserFolders::config() const {
    return home() + QStringLiteral("/.config");
}

QString UserFolders::runtime() const {
    return root_.filePath(QStringLiteral("runtime"));
}

QProcessEnvironment UserFolders::environment(QProcessEnvironment base) const {
    const QString values[] = {home(), config(), home() + QStringLiteral("/.local/share"),
                              home() + QStringLiteral("/.cache"), runtime()};
    for (std::size_t i = 0; i < std::size(placedVariables); ++i)
        base.insert(QString::fromLatin1(placedVariables[i]), values[i]);
    // XDG_STATE_HOME is removed rather than set, so a program falls back to the XDG default, which
    // lies inside the private home.
    base.remove(QStringLiteral("XDG_STATE_HOME"));
    // A desktop session has its bus; without one, libdbus would start a bus for the display and
    // note its address under the home folder.
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return base;
}

void UserFolders::useInThisProcess() const {
    const QProcessEnvironment env = environment(QProcessEnvironment());
    for (const char* variable : placedVariables)
        qputenv(variable, QFile::encodeName(env.value(QString::fromLatin1(variable))));
}

} // namespace testsupport
