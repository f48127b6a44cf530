#include "GridMenu.h"

#include "GridClipboard.h"
#include "TableView.h"

#include "application/Guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace grid {

GridMenu::GridMenu(TableView& view, GridClipboard& clipboard)
    : QObject(&view)
    , view_(view)
    , clipboard_(clipboard)
    , rows_(view.viewport()) {
    view.installEventFilter(this);
    rows_->installEventFilter(this);
}

QMenu* GridMenu::openMenu() const {
    return menu_;
}

bool GridMenu::eventFilter(QObject* watched, QEvent* event) {
    // Only the two kinds of event are looked at: the others reach here while the view is being
    // destroyed too, when nothing of it may be asked.
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* request = static_cast<QContextMenuEvent*>(event);
        const bool mouse = request->reason() == QContextMenuEvent::Mouse;
        // A right click on the rows reaches the view through its viewport; one on a header
        // reaches the view itself, and is not the cells'.
        if (watched != (mouse ? static_cast<QObject*>(rows_.data()) : &view_) ||
            view_.openCell().isOpen())
            return false;
        const QPoint at = mouse ? request->globalPos() : currentCellPosition();
        application::guarded([&] { open(at); });
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        // The platform may send a context menu of its own for the menu key; by then this menu
        // is open and takes the keyboard, so it does not open twice.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                             (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
        if (watched != &view_ || !menuKey || view_.openCell().isOpen())
            return false;
        application::guarded([&] { open(currentCellPosition()); });
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

QPoint GridMenu::currentCellPosition() const {
    const QRect cell = view_.visualRect(view_.currentIndex());
    const QPoint local = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
    return view_.viewport()->mapToGlobal(local);
}

void GridMenu::open(const QPoint& globalPosition) {
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(&view_);
    menu->setObjectName(QStringLiteral("GridMenu"));
    // In the grid's font, as the grid's other windows (the filter list, the custom dialog).
    menu->setAttribute(Qt::WA_WindowPropagation);
    // Deleted once it has done its work: an action is triggered after its menu hides.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);

    clipboard_.refreshActions();
    menu->addActions(clipboard_.actions());
    menu_ = menu;
    menu->popup(globalPosition);
}

} // namespace grid
