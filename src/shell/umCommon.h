#pragma once

#include "application/Creatable.h"
#include "application/ImageList.h"

#include <QObject>
#include <QString>

namespace xml {
class XmlDocument;
}

// The common data module: holds the image list of the main window's menu and, once at start-up,
// prepares the per-user data folder and reads the settings document in it.
//
// Its components, fields and handler keep these names on purpose, and the global mCommon holds
// it: keep both. The handler's Sender is unused.
class TmCommon : public QObject, public application::Creatable {
    Q_OBJECT
public:
    TmCommon();
    ~TmCommon() override;

    application::ImageList* ilCommon;

    void afterConstruction() override;

private:
    // Tests look at the folder, the file and the document through it; nothing else reads them.
    friend class TmCommonInspector;

    void DataModuleCreate(QObject* Sender);

    // Owned by the module as its child object.
    xml::XmlDocument* XMLDoc = nullptr;
    QString DataFile;
    QString DataDir;
};

extern TmCommon* mCommon;
