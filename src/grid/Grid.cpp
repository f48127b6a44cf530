#include "Grid.h"

#include "GridClipboard.h"
#include "GridMenu.h"
#include "Navigator.h"
#include "NoDataText.h"
#include "ProxyModel.h"
#include "RowIndicator.h"
#include "RowMoves.h"
#include "TableView.h"
#include "filter/FilterBar.h"
#include "filter/FilterController.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace grid {

Grid::Grid(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Grid"));
    view_ = new TableView(this);
    view_->setObjectName(QStringLiteral("GridTV"));
    level_ = new Level(*view_, this);
    level_->setObjectName(QStringLiteral("GridLV"));
    navigator_ = new Navigator(*view_, this);
    navigator_->setObjectName(QStringLiteral("GridNavigator"));
    filterBar_ = new FilterBar(this);
    filterBar_->setObjectName(QStringLiteral("GridFilterBar"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(filterBar_);
    layout->addWidget(navigator_);

    // Above the view, not inside it: a child of the view's viewport is no accessible of its own.
    emptyText_ = new NoDataText(*view_, this);

    filter_ = new FilterController(*this, *view_, *filterBar_);
    // A click on the row indicator is a move to that row.
    application::connectGuarded(view_->rowIndicator(), &RowIndicator::rowPressed, this,
                                [this](int row) { moveToShownRow(*view_, row); });
    auto* clipboard = new GridClipboard(*view_);
    new GridMenu(*view_, *clipboard);

    // A compound control: the keyboard goes to the rows, and in the tab chain "Clear filter"
    // follows them before whatever the window puts after the grid (QWidget::setTabOrder(grid, …)
    // places it after the grid's last stop). No click gives the grid itself the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(view_);
    setTabOrder(view_, filterBar_->clearButton());

    view_->viewport()->installEventFilter(this);
    application::connectGuarded(view_, &TableView::navigationStateChanged, this,
                                &Grid::placeEmptyText);
    placeEmptyText();
}

// The filter goes first: the view, destroyed before it as an older child, would still call it.
Grid::~Grid() {
    delete filter_;
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show))
        application::guarded([this] { placeEmptyText(); });
    return QWidget::eventFilter(watched, event);
}

void Grid::placeEmptyText() {
    const bool empty = view_->proxyModel()->rowCount() == 0;
    if (!empty) {
        emptyText_->hide();
        return;
    }
    // Placed once the rows show (the viewport's show event); measuring it before is wasted.
    if (!view_->viewport()->isVisible())
        return;
    emptyText_->place();
    emptyText_->show();
    emptyText_->raise();
}

} // namespace grid
