#pragma once

class QString;

namespace randomuse {

class Random;

// What a person might type into a number cell: mostly small amounts, and every kind of text the
// number rules take or refuse.
QString numberText(Random& random);

// What a person might type into the name cell.
QString nameText(Random& random);

} // namespace randomuse
