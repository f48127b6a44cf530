#pragma once

class QString;

namespace randomuse {

class Random;

// What a person might type into a number cell: mostly small amounts, and every kind of text the
// number rules take or refuse.
QString numberText(Random& random);

// What a person might type into the name cell.
QString nameText(Random& random);

// What a person might paste into a grid `width` columns wide: text copied from a spreadsheet
// (values of every kind, some quoted with tabs, line ends and quotes in them), refused values,
// line ends of each kind alone, names with control characters, blocks far larger than the grid,
// a single empty cell.
QString pastedBlock(Random& random, int width);

} // namespace randomuse
