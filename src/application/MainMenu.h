#pragma once

#include "ImageList.h"

#include <QMenuBar>
#include <QPointer>

namespace application {

// A window's main menu, with the image list its entries' pictures would come from. The image
// list may belong to another object and go first.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr)
        : QMenuBar(parent) {}

    ImageList* images() const { return images_; }
    void setImages(ImageList* images) { images_ = images; }

private:
    QPointer<ImageList> images_;
};

} // namespace application
