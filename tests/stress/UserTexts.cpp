#include "UserTexts.h"

#include "Random.h"

#include <QString>

#include <vector>

namespace randomuse {

namespace {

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
    switch (random.weighted({45, 10, 12, 10, 10, 8, 5})) {
    case 0: // a small amount
        return QString::number(random.below(random.percent(70) ? 60 : 2000));
    case 1: // negative
        return QStringLiteral("-") + QString::number(random.below(random.percent(60) ? 50 : 70000));
    case 2: // refused
        return random.pick(refused);
    case 3: // at or past an edge
        return random.pick(edges);
    case 4: { // huge
        QString s = digits(random, 6 + random.below(30));
        return random.percent(30) ? QStringLiteral("-") + s : s;
    }
    case 5: { // hexadecimal
        static const std::vector<QString> prefixes{"$", "0x", "0X", "x", "X", "-$", "+0x"};
        static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
        QString s = random.pick(prefixes);
        const int count = 1 + random.below(random.percent(80) ? 4 : 12);
        for (int i = 0; i < count; ++i)
            s += hex[random.below(static_cast<int>(hex.size()))];
        return s;
    }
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
    switch (random.weighted({50, 30, 10, 10})) {
    case 0:
        return random.pick(names);
    case 1: { // long, past the field's size
        QString s;
        const int count = 40 + random.below(40);
        for (int i = 0; i < count; ++i) {
            const int at = random.below(static_cast<int>(alphabet.size()));
            // Whole characters only: a surrogate pair is typed as one key.
            if (alphabet[at].isLowSurrogate())
                continue;
            s += alphabet[at];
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

} // namespace randomuse
