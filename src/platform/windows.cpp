#include "Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include <QRegularExpression>

#include <limits>

namespace platform {

namespace {

// Windows' code page for an encoding name, as ICU would read it; 0 for a name it does not know.
UINT codePageFor(const QString& encoding) {
    const QString name = encoding.toLower();
    static const QRegularExpression windows(QStringLiteral("^(?:windows-|cp)(125[0-8]|874)$"));
    static const QRegularExpression isoLatin(QStringLiteral("^iso[-_]?8859-(1[0-5]|[1-9])$"));
    if (const QRegularExpressionMatch match = windows.match(name); match.hasMatch())
        return match.captured(1).toUInt();
    if (const QRegularExpressionMatch match = isoLatin.match(name); match.hasMatch())
        return 28590 + match.captured(1).toUInt();
    if (name == QLatin1String("cp866") || name == QLatin1String("ibm866"))
        return 866;
    if (name == QLatin1String("koi8-r"))
        return 20866;
    if (name == QLatin1String("koi8-u"))
        return 21866;
    return 0;
}

} // namespace

QString userApplicationDataFolder() {
    // The roaming application data folder (special folder 26). The wide-character call keeps user
    // names outside the ANSI code page intact.
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list)
        return {};
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(list, path) != FALSE;
    CoTaskMemFree(list);
    return found ? QString::fromWCharArray(path) : QString();
}

Qt::WindowStates startRequest() {
    // A shortcut's "Run: maximized / minimized", or the caller's request, arrives in the
    // process start-up information.
    STARTUPINFOW info{};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
        switch (info.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return Qt::WindowMaximized;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            return Qt::WindowMinimized;
        default:
            break;
        }
    }
    return Qt::WindowNoState;
}

QStringList tahomaFamilies() {
    return {QStringLiteral("Tahoma")};
}

QFont::HintingPreference fontHinting() {
    return QFont::PreferVerticalHinting;
}

std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding) {
    const UINT codePage = codePageFor(encoding);
    if (codePage == 0 || !IsValidCodePage(codePage))
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    // A settings document is far smaller than this; the limit keeps the size in an int.
    if (bytes.size() > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // One byte of a single-byte code page is never more than one UTF-16 unit.
    QString text(size, Qt::Uninitialized);
    const int written = MultiByteToWideChar(codePage, 0, bytes.constData(), size,
                                            reinterpret_cast<wchar_t*>(text.data()), size);
    if (written <= 0)
        return std::nullopt;
    text.truncate(written);
    return text;
}

} // namespace platform
