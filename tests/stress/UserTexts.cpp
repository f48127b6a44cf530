/*
 * Makes the random texts a simulated person types, pastes or sends through an input method into
 * the grids, all drawn from one seeded Random, so the same seed yields the same texts in the same
 * order. numberText and nameText are the two base generators. The paste, input method and cell
 * paste generators build on them: they quote values, insert control characters or lone surrogate
 * halves, repeat one character far past a name's size, or lay cells out in tab-separated rows.
 * Each public function picks its case with a weighted draw and then fills that case in. The static
 * tables are built on first use and reused by every later call.
 */
#include "UserTexts.h"

#include "Random.h"

#include <QString>

#include <vector>

namespace randomuse {

namespace {

// Each character is one of '0' to '9'; a count of zero gives an empty string.
QString digits(Random& random, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + random.below(10));
    return s;
}

} // namespace

QString numberText(Random& random) {
    static const std::vector<QString> refused{
        "abc", "12a", "1.5", "1e3", "1,5", "--1",   "+",   "-",    "$",
        "0x",  "x",   "1 2", "12 ", "+-3", "0b101", "½",   "٣",    "５",
        "𝟙𝟚",  "сто", "七",  "😀",   "1😀",  "- 1",   "$-1", "0x-1", "0X",
    };
    static const std::vector<QString> edges{
        "65535",       "65536",       "-1",         "2147483647", "2147483648",
        "-2147483648", "-2147483649", "4294967296", "0",          "00000000000000000000012",
        "+7",          "  15",        " -3",        "$FFFF",      "$10000",
        "0x7FFFFFFF",  "0x80000000",  "-$80000000", "$FFFFFFFF",  "X7fff",
        "x1F",         "0Xabc",       "-0x10",      "$0",         "99999999999999999999",
    };
    // The weights add up to 100, so each one is a percentage. For example, a draw of 50 is past
    // the first 45, and 50 - 45 = 5 is under 10, so case 1 is chosen.
    switch (random.weighted({45, 10, 12, 10, 10, 8, 5})) {
    case 0: // a small amount
        // In 70% of draws the amount is 0 to 59, and otherwise 0 to 1999.
        return QString::number(random.below(random.percent(70) ? 60 : 2000));
    case 1: // negative
        // A draw of 0 gives "-0".
        return QStringLiteral("-") + QString::number(random.below(random.percent(60) ? 50 : 70000));
    case 2: // refused
        return random.pick(refused);
    case 3: // at or past an edge
        return random.pick(edges);
    case 4: { // huge
        // Gives 6 to 35 digits, and they may start with zeros.
        QString s = digits(random, 6 + random.below(30));
        return random.percent(30) ? QStringLiteral("-") + s : s;
    }
    case 5: { // hexadecimal
        static const std::vector<QString> prefixes{"$", "0x", "0X", "x", "X", "-$", "+0x"};
        static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
        QString s = random.pick(prefixes);
        // Gives 1 to 4 hex digits in 80% of draws, and otherwise 1 to 12, drawn from both letter
        // cases.
        const int count = 1 + random.below(random.percent(80) ? 4 : 12);
        for (int i = 0; i < count; ++i)
            s += hex[random.below(static_cast<int>(hex.size()))];
        return s;
    }
    // Case 6, with weight 5, gives an empty text.
    default: // empty
        return QString();
    }
}

QString nameText(Random& random) {
    static const std::vector<QString> names{
        "Рейтар",   "Драгун",     "Пикинёр", "Гренадер", "Ополченец", "Кирасир", "Ω",
        "日本の兵", "😀 Smiley",   "e\u0301", "Ünit",     "  ",        "'",       "%s %d",
        "<b>x</b>", "tab\there?", "Мечник",  "ДЛИННОЕ",  "a_b%c",     "123",     "-5",
    };
    static const QString alphabet =
        QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ "
                       "abcXYZ0123456789-_'\"%&<>€😀");
    // Weights are 50 for a listed name, 30 for a long random run, 10 for a number text and 10 for
    // an empty text.
    switch (random.weighted({50, 30, 10, 10})) {
    case 0:
        return random.pick(names);
    case 1: { // long, past the field's size
        QString s;
        // There are 40 to 79 draws. Low halves are skipped and a high half brings its partner, so
        // the final length in UTF-16 units can differ from the count.
        const int count = 40 + random.below(40);
        for (int i = 0; i < count; ++i) {
            const int at = random.below(static_cast<int>(alphabet.size()));
            // Whole characters only: a surrogate pair is typed as one key.
            if (alphabet[at].isLowSurrogate())
                continue;
            s += alphabet[at];
            // In the alphabet a high half is always followed by its low half, so at + 1 stays
            // inside the string.
            if (alphabet[at].isHighSurrogate())
                s += alphabet[at + 1];
        }
        return s;
    }
    case 2:
        return numberText(random);
    default:
        return QString();
    }
}

namespace {

QString lineEnd(Random& random) {
    static const std::vector<QString> ends{"\r\n", "\n", "\r"};
    return random.pick(ends);
}

// Doubles each inner quote and then wraps the whole text in quotes. For example, a"b becomes
// "a""b".
QString quoted(QString text) {
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A value with what only quoting can carry: tabs, line ends of each kind, quotes.
QString valueNeedingQuotes(Random& random) {
    static const std::vector<QString> inner{"\t", "\r\n", "\n", "\r", "\"", "\"\"", "\t\t"};
    QString text = random.percent(50) ? nameText(random) : numberText(random);
    // The position runs from 0 to the text's size, so the insertion can also land at the very end.
    const int at = random.below(static_cast<int>(text.size()) + 1);
    return text.insert(at, random.pick(inner));
}

// A name with control characters in it.
QString nameWithControls(Random& random) {
    static const std::vector<QChar> controls{QChar(0),    QChar(1),    QChar(0x08), QChar(0x1B),
                                             QChar(0x7F), QChar(0x85), QChar(0x9F), QChar('\t'),
                                             QChar('\n'), QChar('\r')};
    QString text = nameText(random);
    // Makes 1 to 4 insertions, and each position is drawn against the text as it has grown so far.
    for (int i = 1 + random.below(4); i > 0; --i)
        text.insert(random.below(static_cast<int>(text.size()) + 1), random.pick(controls));
    return text;
}

// Gives a number text in 80% of draws and a name text otherwise.
QString cellText(Random& random) {
    return random.percent(80) ? numberText(random) : nameText(random);
}

// Rows of cells, each row a line, the cells made by `cell`.
template <typename Cell> QString rowsOf(Random& random, int rows, int cells, Cell cell) {
    QString block;
    for (int r = 0; r < rows; ++r) {
        // Each row has its own count of 1 to `cells` cells, so the rows of a block are ragged.
        const int count = 1 + random.below(cells);
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                block += QLatin1Char('\t');
            block += cell();
        }
        // The last row gets a line end only in 80% of draws, so some blocks end without one.
        if (r + 1 < rows || random.percent(80))
            block += lineEnd(random);
    }
    return block;
}

} // namespace

QString pastedBlock(Random& random, int width) {
    switch (random.weighted({35, 15, 10, 10, 10, 12, 8})) {
    case 0: // from a spreadsheet
        // Rows can be up to two cells wider than the grid.
        return rowsOf(random, 1 + random.below(12), width + 2, [&] { return cellText(random); });
    case 1: // quoted values among plain ones
        return rowsOf(random, 1 + random.below(10), width + 1, [&] {
            return random.percent(40) ? quoted(valueNeedingQuotes(random)) : cellText(random);
        });
    case 2: { // refused values
        static const std::vector<QString> refused{"abc", "1.5", "12 ", "1e3", "--1", "x",
                                                  "٣",   "0x",  "$",   "½",   "сто"};
        return rowsOf(random, 1 + random.below(6), width, [&] {
            return random.percent(30) ? random.pick(refused) : numberText(random);
        });
    }
    case 3: { // line ends alone, and tabs among them
        QString block;
        for (int i = 1 + random.below(40); i > 0; --i)
            block += random.percent(15) ? QStringLiteral("\t") : lineEnd(random);
        return block;
    }
    case 4: // names with control characters
        return rowsOf(random, 1 + random.below(9), 2, [&] {
            const QString name = nameWithControls(random);
            // A tab or line break left unquoted would split the cell or the row, so those names
            // are always quoted; other names are quoted half the time.
            return name.contains(QLatin1Char('\t')) || name.contains(QLatin1Char('\n')) ||
                           name.contains(QLatin1Char('\r')) || random.percent(50)
                       ? quoted(name)
                       : name;
        });
    case 5: { // far larger than the grid
        switch (random.below(3)) {
        case 0:
            // Gives 20 to 319 rows of up to width + 40 cells.
            return rowsOf(random, 20 + random.below(300), width + 40,
                          [&] { return QString::number(random.below(1000)); });
        case 1: { // one line of many cells
            QString line;
            // Gives 1000 to 20999 cells, each followed by a tab, so the line ends in a tab and has
            // no line end.
            for (int i = 1000 + random.below(20000); i > 0; --i)
                line += QString::number(random.below(100)) + QLatin1Char('\t');
            return line;
        }
        default: { // one enormous value, a number or nearly one
            // Gives 30000 to 109999 zeros followed by '7', which still reads as a number, or by
            // 'x', which does not.
            QString value(30000 + random.below(80000), QLatin1Char('0'));
            value += random.percent(50) ? QStringLiteral("7") : QStringLiteral("x");
            return value;
        }
        }
    }
    default: { // a single empty cell, or nothing but a space
        static const std::vector<QString> empty{"", "\n", "\r\n", " ", "\t"};
        return random.pick(empty);
    }
    }
}

namespace {

// Text with 1 to 4 characters that no keyboard types put in at random places.
QString withOddCharacters(Random& random, QString text) {
    // The last four entries are lone surrogate halves, which are not valid characters on their
    // own.
    static const std::vector<QString> odd{
        "\t",
        "\n",
        "\r",
        "\r\n",
        QString(QChar(0)),
        QString(QChar(1)),
        QString(QChar(0x1B)),
        QString(QChar(0x7F)),
        QString(QChar(0x85)),
        QString(QChar(0x9F)),
        QString(QChar(0xD800)),
        QString(QChar(0xDBFF)),
        QString(QChar(0xDC00)),
        QString(QChar(0xDFFF)),
    };
    for (int i = 1 + random.below(4); i > 0; --i) {
        int at = random.below(static_cast<int>(text.size()) + 1);
        // Between the halves of a pair only now and then: that splits a character.
        if (at > 0 && at < text.size() && text[at].isLowSurrogate() && random.percent(70))
            --at;
        text.insert(at, random.pick(odd));
    }
    return text;
}

// One character again and again, past a name's size.
QString longRun(Random& random, int shortest, int longest) {
    static const std::vector<QString> characters{"я", "x", "7", "\U0001D538", "😀", "\u00e9"};
    const QString& one = random.pick(characters);
    QString text;
    // Repeats the character shortest to longest times, both ends included. The two entries outside
    // the basic plane take two UTF-16 units each, so for them the string is twice as long.
    for (int i = shortest + random.below(longest - shortest + 1); i > 0; --i)
        text += one;
    return text;
}

} // namespace

QString inputMethodText(Random& random) {
    static const std::vector<QString> composed{
        "\u00b4", "\u00a8",     "\u00e9", "e\u0301", "ё", "Кир", "日本",
        "😀",      "\U0001D538", "1",      "42",      "-", "$1F", " ",
    };
    // Weights are 35 for a composed piece, 15 for a name, 25 for a name or number with odd
    // characters, 10 for a long run and 15 for a number.
    switch (random.weighted({35, 15, 25, 10, 15})) {
    case 0:
        return random.pick(composed);
    case 1:
        return nameText(random);
    case 2:
        return withOddCharacters(random,
                                 random.percent(60) ? nameText(random) : numberText(random));
    case 3:
        return longRun(random, 40, 120);
    default:
        return numberText(random);
    }
}

QString cellPasteText(Random& random) {
    switch (random.weighted({25, 20, 15, 15, 15, 10})) {
    case 0:
        return withOddCharacters(random, nameText(random));
    case 1:
        return random.percent(70) ? numberText(random)
                                  : withOddCharacters(random, numberText(random));
    case 2: // lines copied from a spreadsheet
        // These are spreadsheet lines laid out as for a grid three columns wide.
        return pastedBlock(random, 3);
    case 3:
        return longRun(random, 45, 300);
    case 4: // very long: past what the line editor holds
        // Gives either 20000 to 100000 repeats of one character or 30000 to 79999 ones.
        return random.percent(50) ? longRun(random, 20000, 100000)
                                  : QString(30000 + random.below(50000), QLatin1Char('1'));
    default:
        return nameText(random);
    }
}

} // namespace randomuse
