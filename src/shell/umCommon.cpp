#include "umCommon.h"

#include "application/Application.h"
#include "application/Guard.h"
#include "platform/Platform.h"
#include "xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

TmCommon* mCommon = nullptr;

namespace {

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
    const QString folder = platform::userApplicationDataFolder();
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
