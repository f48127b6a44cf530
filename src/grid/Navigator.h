#pragma once

#include "NavigatorButtons.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QToolButton;

namespace grid {

class TableView;

// The record navigation bar under the rows: first, prior page, prior, next, next page and last
// row (in the order the rows are shown), post and cancel the row's edit, save and go to a
// bookmark. Rows are never added or removed from here. Its buttons take no keyboard focus, so
// Tab goes from the grid to the window's next control; each has its English name as tooltip and
// accessible name, and a screen reader presses it through its accessible "press" action. The
// glyphs are drawn in NavigatorGlyphs.
class Navigator : public QWidget, public NavigatorButtons {
    Q_OBJECT
public:
    explicit Navigator(TableView& view, QWidget* parent = nullptr);

    QToolButton* button(Button which) const;
    bool hasBookmark() const { return bookmark_.has_value(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawGlyphs();
    bool enabled(Button which) const;
    void press(Button which) noexcept;
    void updateButtons();

    TableView& view_;
    std::array<QToolButton*, buttonCount> buttons_{};
    // The remembered row, by its row key.
    std::optional<std::int32_t> bookmark_;
};

} // namespace grid
