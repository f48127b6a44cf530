#include "Utf8.h"

namespace table {

namespace {

// Bytes taken by the character that starts at `at`. A well-formed sequence is one character;
// so is every ill-formed stretch (its longest start of a valid sequence, or a single stray
// byte), the way a viewer shows it as one replacement character. Counting stray continuation
// bytes as part of the previous character would let ill-formed text grow past any size.
std::size_t characterLength(std::string_view utf8, std::size_t at) {
    auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t length = 0;
    unsigned char low = 0x80; // bounds of the byte after the lead; later ones are 80..BF
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 1;
    }
    std::size_t taken = 1;
    while (taken < length && at + taken < utf8.size()) {
        auto next = static_cast<unsigned char>(utf8[at + taken]);
        if (next < low || next > high)
            break;
        low = 0x80;
        high = 0xBF;
        ++taken;
    }
    return taken;
}

} // namespace

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); at += characterLength(utf8, at))
        ++count;
    return count;
}

std::string truncateToCodePoints(std::string_view utf8, std::size_t maxCodePoints) {
    std::size_t at = 0;
    for (std::size_t seen = 0; seen < maxCodePoints && at < utf8.size(); ++seen)
        at += characterLength(utf8, at);
    return std::string(utf8.substr(0, at));
}

} // namespace table
