#include "model/text_units.h"

namespace lark {

namespace {

// Length in bytes and in UTF-16 units of the character starting at text[i].
void charAt(std::string_view text, std::size_t i, std::size_t& bytes, long& units) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t need = 1;
    if (c >= 0xF0 && c <= 0xF4)
        need = 4;
    else if (c >= 0xE0)
        need = 3;
    else if (c >= 0xC2 && c < 0xE0)
        need = 2;
    if (need > 1) {
        if (i + need > text.size())
            need = 1;
        else
            for (std::size_t k = 1; k < need; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                    need = 1;
                    break;
                }
    }
    bytes = need;
    units = need == 4 ? 2 : 1;
}

} // namespace

long utf16Length(std::string_view text) {
    long units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII runs are the common case: count them without decoding.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        std::size_t b;
        long u;
        charAt(text, i, b, u);
        i += b;
        units += u;
    }
    return units;
}

std::size_t utf8OffsetOfUnit(std::string_view text, long units, bool roundUp) {
    if (units <= 0)
        return 0;
    std::size_t i = 0;
    long at = 0;
    while (i < text.size() && at < units) {
        std::size_t b;
        long u;
        charAt(text, i, b, u);
        if (at + u > units) // inside a surrogate pair
            return roundUp ? i + b : i;
        i += b;
        at += u;
    }
    return i;
}

} // namespace lark
