#pragma once

#include "ImageList.h"

#include <QMenuBar>
#include <QPointer>

class QStyle;

namespace application {

// The menu bar of a window with child windows (its entries are the window's own: the main
// window's are in shell/ufMain.cpp). While a child window is maximized, its minimize, restore and
// close buttons sit in the bar's right corner; the bar makes them as high as its own entries, so
// that it keeps its height, and the client area below it its size. It also holds the image list
// its entries' pictures would come from, which may belong to another object and go first.
class MdiMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MdiMenuBar(QWidget* parent = nullptr)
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
