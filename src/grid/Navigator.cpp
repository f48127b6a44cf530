/*
 * Builds the navigator's row of tool buttons from a table that lists each Button value once, in
 * the order shown, and keeps each button in buttons_ at its Button's index. A click runs press,
 * which moves the current row through the shown-row helpers, posts or cancels the edit, or saves
 * or follows a bookmark. It then refreshes every button's enabled state, which the view's
 * navigationStateChanged signal also refreshes. Glyphs are drawn at construction and again on each
 * palette change.
 */
#include "Navigator.h"

#include "NavigatorGlyphs.h"
#include "RowMoves.h"
#include "TableView.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace grid {

namespace {

// Ties a button to its object name and to the English name used as both its tooltip and its
// accessible name.
struct ButtonText {
    Navigator::Button which;
    const char* objectName;
    const char* name;
};

// The buttons in the order they stand, left to right.
constexpr std::array<ButtonText, Navigator::buttonCount> buttonTexts{{
    {Navigator::First, "NavigatorFirst", "First record"},
    {Navigator::PriorPage, "NavigatorPriorPage", "Prior page"},
    {Navigator::Prior, "NavigatorPrior", "Prior record"},
    {Navigator::Next, "NavigatorNext", "Next record"},
    {Navigator::NextPage, "NavigatorNextPage", "Next page"},
    {Navigator::Last, "NavigatorLast", "Last record"},
    {Navigator::Post, "NavigatorPost", "Post edit"},
    {Navigator::Cancel, "NavigatorCancel", "Cancel edit"},
    {Navigator::SaveBookmark, "NavigatorSaveBookmark", "Save bookmark"},
    {Navigator::GotoBookmark, "NavigatorGotoBookmark", "Goto bookmark"},
}};

} // namespace

Navigator::Navigator(TableView& view, QWidget* parent)
    : QWidget(parent)
    , view_(view) {
    setAccessibleName(QStringLiteral("Navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // Each button is stored at its Button value's index, and the table names each value once, so
    // every slot of buttons_ is filled before drawGlyphs and updateButtons read it.
    for (const ButtonText& text : buttonTexts) {
        const Button which = text.which;
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(text.objectName));
        b->setAccessibleName(QString::fromLatin1(text.name));
        b->setToolTip(QString::fromLatin1(text.name));
        b->setIconSize(QSize(navigatorGlyphSize, navigatorGlyphSize));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // which is captured by value, so each lambda keeps its own button.
        application::connectGuarded(b, &QToolButton::clicked, this,
                                    [this, which] { press(which); });
        layout->addWidget(b);
        buttons_[static_cast<std::size_t>(which)] = b;
    }
    layout->addStretch(1);
    drawGlyphs();
    // Keeps the enabled states in step whenever the view reports a navigation change.
    application::connectGuarded(&view_, &TableView::navigationStateChanged, this,
                                [this] { updateButtons(); });
    updateButtons();
}

void Navigator::drawGlyphs() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setIcon(navigatorGlyph(static_cast<Button>(i), palette()));
}

// A desktop that turns dark (or light) while the program runs gets glyphs in its new colours.
void Navigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawGlyphs();
}

QToolButton* Navigator::button(Button which) const {
    return buttons_[static_cast<std::size_t>(which)];
}

bool Navigator::enabled(Button which) const {
    // A negative row disables every move button: First, Prior page and Prior need a row above 0,
    // and the rest need a row from 0 to one below the last. With five shown rows at row 4, 4 < 4
    // fails, so Next, Next page and Last are off.
    const int row = shownRow(view_);
    switch (which) {
    case First:
    case PriorPage:
    case Prior:
        return row > 0;
    case Next:
    case NextPage:
    case Last:
        return row >= 0 && row < shownRowCount(view_) - 1;
    case Post:
    case Cancel:
        return view_.editing();
    case SaveBookmark:
        return true;
    case GotoBookmark:
        return hasBookmark();
    }
    // Reached only for a value outside the enum.
    return false;
}

void Navigator::updateButtons() {
    for (const ButtonText& text : buttonTexts)
        button(text.which)->setEnabled(enabled(text.which));
}

// Everything runs inside guarded, so nothing escapes the noexcept. The updateButtons at the end
// also covers the bookmark, which lives only in the navigator.
void Navigator::press(Button which) noexcept {
    application::guarded([&] {
        const int row = shownRow(view_);
        const int last = shownRowCount(view_) - 1;
        const int page = pageRowCount(view_);
        switch (which) {
        case First:
            moveToShownRow(view_, 0);
            break;
        case PriorPage:
            // Clamped at the ends: from row 3 with a page of 10 rows this goes to row 0, and Next
            // page from row 15 with last 20 goes to row 20, not 25.
            moveToShownRow(view_, std::max(0, row - page));
            break;
        case Prior:
            if (row > 0)
                moveToShownRow(view_, row - 1);
            break;
        case Next:
            if (row < last)
                moveToShownRow(view_, row + 1);
            break;
        case NextPage:
            moveToShownRow(view_, std::min(last, row + page));
            break;
        case Last:
            moveToShownRow(view_, last);
            break;
        case Post:
            postEdit(view_);
            break;
        case Cancel:
            cancelEdit(view_);
            break;
        case SaveBookmark:
            // Only a row that yields a key replaces the bookmark; otherwise the previous one
            // stays.
            if (auto recId = currentRecId(view_))
                bookmark_ = recId;
            break;
        case GotoBookmark:
            if (bookmark_)
                goToRecId(view_, *bookmark_);
            break;
        }
        updateButtons();
    });
}

} // namespace grid
