#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The per-user folders a run of the program uses, in a temporary folder of their own that goes
// when this does: the program prepares its data folder in the user's configuration folder, which
// must never be the real one. Home, its configuration, data and cache folders, and a runtime
// folder only its owner may enter, as a desktop session has them.
class UserFolders {
public:
    UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    // False when the folders could not be made.
    bool valid() const { return valid_; }
    QString home() const;
    QString config() const;
    QString runtime() const;

    // Points this process's own variables at them: for an application object made here.
    void useInThisProcess() const;
    // The environment of a program started with them, from `base`.
    QProcessEnvironment
    environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    QTemporaryDir root_;
    bool valid_ = false;
};

} // namespace testsupport
