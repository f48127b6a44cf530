#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

// What the program asks of the system it runs on, one file per system: windows.cpp for Windows,
// unix.cpp for Linux and the other Unix desktops. Nothing else in the program tells the systems
// apart.
namespace platform {

// The folder under which each program keeps its per-user data (Windows' roaming application
// data, the XDG configuration folder elsewhere); empty when the system has none.
QString userApplicationDataFolder();

// The state the program was asked to start its main window in (a Windows shortcut's "Run:
// maximized / minimized"); elsewhere the window manager decides, and it is the normal state.
Qt::WindowStates startRequest();

// The font families that name Tahoma, the windows' font; empty where it is not to be had, and
// the system's own font serves.
QStringList tahomaFamilies();

// How the windows' font is hinted. Debian's fontconfig asks for slight, vertical-only hinting
// with fractional advances; Windows hints fully and rounds each advance up to a whole pixel
// unless asked (which takes DirectWrite), and its captions would come out 1-7 px wider.
QFont::HintingPreference fontHinting();

// The bytes decoded by the system's own converter for a legacy encoding named as in an XML
// declaration ("windows-1251", "koi8-r", "cp866" …). Qt knows such encodings only through ICU,
// which Qt for Windows is built without; Windows converts them itself. Nothing where the system
// has no converter for the name, and nothing on other systems, where Qt's own converters serve.
std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding);

} // namespace platform
