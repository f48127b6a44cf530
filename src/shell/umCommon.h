#pragma once

#include "application/Creatable.h"
#include "application/ImageList.h"

#include <QObject>
#include <QString>

class QDomDocument;

// The common data module: holds the image list of the main window's menu and, once at start-up,
// prepares the per-user data folder and reads the settings document in it.
class TmCommon : public QObject, public application::Creatable {
    Q_OBJECT
public:
    TmCommon();
    ~TmCommon() override;

    application::ImageList* ilCommon;

    void afterConstruction() override;

private:
    void DataModuleCreate(QObject* Sender);
};

extern TmCommon* mCommon;
