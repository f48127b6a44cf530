#pragma once

// Debian's openbox on the test's X server, for as long as the object lives: a real window manager
// that frames, places and decorates windows as a user's desktop does.

#include "X11Client.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

class Openbox {
public:
    Openbox() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Its own settings and caches go to a folder of its own; the defaults are Debian's.
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("XDG_CACHE_HOME", home_.path() + "/.cache");
        env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        process_.setProcessEnvironment(env);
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
        if (!home_.isValid())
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
    QTemporaryDir home_;
    QProcess process_;
};
