#include "umCommon.h"

#include "application/Application.h"
#include "application/Guard.h"
#include "xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shlobj.h>
#else
#include <QStandardPaths>
#endif

TmCommon* mCommon = nullptr;

namespace {

// The folder under which each program keeps its per-user data; empty when the platform has none.
QString userApplicationDataFolder() {
#ifdef Q_OS_WIN
    // The roaming application data folder (special folder 26). The wide-character call keeps user
    // names outside the ANSI code page intact.
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list)
        return {};
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(list, path) != FALSE;
    CoTaskMemFree(list);
    return found ? QString::fromWCharArray(path) : QString();
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A relative XDG_CONFIG_HOME would put the folder wherever the program happens to be started
    // from; the XDG base directory rules say to ignore it.
    if (QDir::isRelativePath(folder))
        return {};
    return folder;
#endif
}

QString joinPath(const QString& left, const QString& right) {
    if (left.endsWith(QDir::separator()) || left.endsWith(QLatin1Char('/')))
        return left + right;
    return left + QDir::separator() + right;
}

} // namespace

TmCommon::TmCommon()
    : ilCommon(new application::ImageList(this)) {
    setObjectName(QStringLiteral("mCommon"));
    ilCommon->setObjectName(QStringLiteral("ilCommon"));
}

TmCommon::~TmCommon() = default;

void TmCommon::afterConstruction() {
    application::guarded([this] { DataModuleCreate(this); });
}

void TmCommon::DataModuleCreate(QObject* /*Sender*/) {
    const QString folder = userApplicationDataFolder();
    // The folder and the file are named after the title; without one they would be the
    // configuration folder itself and a hidden ".xml" in it.
    const QString title = application::Application::exists()
                              ? application::Application::instance().title()
                              : QString();
    if (title.isEmpty())
        throw std::logic_error(
            "The application title must be set before the data module is created");
    // Without a per-user folder there is nowhere to look for the file, and a path made up from
    // nothing would land in the root or the working directory.
    if (!folder.isEmpty()) {
        DataDir = joinPath(folder, title);
        // One level only, and a failure (a file in the way, no permission) is not an error: the
        // file is then simply not there.
        if (!QFileInfo(DataDir).isDir())
            QDir().mkdir(DataDir);
        DataFile = joinPath(DataDir, title + QStringLiteral(".xml"));
    }

    XMLDoc = new xml::XmlDocument(this);
    const QFileInfo file(DataFile);
    if (!DataFile.isEmpty() && file.exists() && !file.isDir()) {
        XMLDoc->loadFromFile(DataFile);
    } else {
        XMLDoc->activate();
        XMLDoc->appendDocumentElement(QStringLiteral("ROOT"));
    }
}
