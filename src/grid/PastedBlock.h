#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grid {

class TabSeparatedReader;
class TableModel;

// Where a pasted block lands: the model rows it goes down, top to bottom, and the model columns
// it goes along, left to right. Whatever of the block lies beyond them is not read.
struct PasteArea {
    std::vector<int> rows;
    std::vector<int> columns;
};

// The value a paste stopped at, which its field refused.
struct RefusedValue {
    int row = -1;    // in the model
    int column = -1; // in the model
    QString text;
    std::string message;
};

// Sets a block of spreadsheet text, read from where `reader` stands, into the model's table, row by
// row of the area: each value through its field's text rules as if typed and confirmed (a name's
// through nameText, TextFieldRule.h), values for read-only columns skipped, the table moved to each
// row in turn, so that moving on stores the row before. A first line that is exactly the captions
// of the area's columns is a copied grid's caption line and is skipped.
//
// Only the cells that land are built; the text is read no further than the area's last row.
// Stops at the first value its field refuses, which it returns, with the field unchanged. Other
// failures of the table throw.
//
// `moveTo` moves the table to a row of the area (a view moves it as the user's own move); without
// one the table is moved directly.
std::optional<RefusedValue> pasteBlock(TabSeparatedReader& reader, const PasteArea& area,
                                       TableModel& model,
                                       const std::function<void(int row)>& moveTo = {});

} // namespace grid
