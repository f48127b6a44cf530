#pragma once

#include "ImageList.h"

#include <QMenuBar>
#include <QPointer>

class QStyle;

namespace application {

// A window's main menu, with the image list its entries' pictures would come from. The image
// list may belong to another object and go first.
//
// While a child window is maximized, its minimize, restore and close buttons sit in the menu
// bar's right corner. They are made as high as the bar's own entries, so that the bar keeps its
// height, and the client area below it its size.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr)
        : QMenuBar(parent) {}

    ImageList* images() const { return images_; }

    // The bar takes the keyboard on its first entry, as a tap of Alt makes it (F10 on Windows).
    void takeKeyboard();
    void setImages(ImageList* images) { images_ = images; }

protected:
    bool event(QEvent* event) override;

private:
    void fitCornerButtons(QWidget* buttons);

    QPointer<ImageList> images_;
    QPointer<QStyle> buttonStyle_;
};

} // namespace application
