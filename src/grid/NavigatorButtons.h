#pragma once

namespace grid {

// The navigator's buttons, in the order they are shown: first, prior page, prior, next, next page
// and last row, post and cancel the row's edit, save and go to a bookmark. The navigator is one
// (Navigator::Post); its glyphs are drawn by button (NavigatorGlyphs.h).
struct NavigatorButtons {
    enum Button {
        First,
        PriorPage,
        Prior,
        Next,
        NextPage,
        Last,
        Post,
        Cancel,
        SaveBookmark,
        GotoBookmark,
    };
    static constexpr int buttonCount = GotoBookmark + 1;
};

} // namespace grid
