#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

namespace application {

// A list of pictures that menus and action lists may draw from. The program's own list is empty:
// no menu entry shows a picture.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr)
        : QObject(parent) {}

    int count() const { return static_cast<int>(images_.size()); }
    QIcon image(int index) const { return images_.value(index); }
    void add(const QIcon& icon) { images_.append(icon); }

private:
    QList<QIcon> images_;
};

} // namespace application
