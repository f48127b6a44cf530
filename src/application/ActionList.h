#pragma once

#include "ImageList.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

namespace application {

// A window's list of actions, the actions being its children, with the image list their
// pictures would come from. The image list may belong to another object and go first.
class ActionList : public QObject {
    Q_OBJECT
public:
    explicit ActionList(QObject* parent = nullptr)
        : QObject(parent) {}

    QList<QAction*> actions() const { return findChildren<QAction*>(Qt::FindDirectChildrenOnly); }

    ImageList* images() const { return images_; }
    void setImages(ImageList* images) { images_ = images; }

private:
    QPointer<ImageList> images_;
};

} // namespace application
