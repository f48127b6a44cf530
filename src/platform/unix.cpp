#include "Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace platform {

QString userApplicationDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A relative XDG_CONFIG_HOME would put the folder wherever the program happens to be started
    // from; the XDG base directory rules say to ignore it.
    if (QDir::isRelativePath(folder))
        return {};
    return folder;
}

Qt::WindowStates startRequest() {
    return Qt::WindowNoState;
}

QStringList tahomaFamilies() {
    // Debian's fonts-wine ships a Tahoma with Cyrillic outside fontconfig's folders; without it
    // fontconfig would quietly substitute whatever it likes for the name.
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (!QFileInfo::exists(tahoma))
        return {};
    const int id = QFontDatabase::addApplicationFont(tahoma);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
}

QFont::HintingPreference fontHinting() {
    // The desktop's fontconfig settings decide, as for every other program.
    return QFont::PreferDefaultHinting;
}

std::optional<QString> decodeWithCodePage(const QByteArray&, const QString&) {
    return std::nullopt;
}

} // namespace platform
