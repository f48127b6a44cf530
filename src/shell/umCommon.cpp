#include "umCommon.h"

#include "application/Guard.h"

TmCommon* mCommon = nullptr;

TmCommon::TmCommon()
    : ilCommon(new application::ImageList(this)) {
    setObjectName(QStringLiteral("mCommon"));
    ilCommon->setObjectName(QStringLiteral("ilCommon"));
}

TmCommon::~TmCommon() = default;

void TmCommon::afterConstruction() {
    application::guarded([this] { DataModuleCreate(this); });
}

void TmCommon::DataModuleCreate(QObject* /*Sender*/) {}
