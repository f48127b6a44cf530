#pragma once

// Debian's openbox on the test's X server, for as long as the object lives: a real window manager
// that frames, places and decorates windows as a user's desktop does.

#include "X11Client.h"

#include "support/UserFolders.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

class Openbox {
public:
    Openbox() {
        // Its own settings and caches go to folders of its own; the defaults are Debian's.
        process_.setProcessEnvironment(home_.environment());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start("openbox", {"--sm-disable"});
    }
    ~Openbox() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // Whether it started and manages the screen; an empty string when it does, else why not.
    QString waitUntilManaging(const X11Client& x, int ms = 30000) {
        if (!home_.valid())
            return "no temporary folder";
        if (!process_.waitForStarted(ms))
            return "openbox did not start (Debian package openbox): " + process_.errorString();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (x.windowManagerRunning())
                return {};
            if (process_.state() != QProcess::Running)
                return "openbox ended";
            QThread::msleep(50);
        }
        return "openbox did not take over the screen";
    }

private:
    const testsupport::UserFolders home_;
    QProcess process_;
};
