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

// What an input method might commit or compose: what a person types, dead keys, combining
// accents and characters outside the basic plane, and what none should send but a faulty one
// may (control characters, halves of surrogate pairs, text far longer than a name).
QString inputMethodText(Random& random);

// What a person might paste into an open cell: a name or a number, with control characters or
// halves of surrogate pairs in it, several lines of a spreadsheet, or very long text.
QString cellPasteText(Random& random);

} // namespace randomuse
