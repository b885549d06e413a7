#pragma once
// The model keeps its texts as UTF-8 but counts them the way the views count
// positions: in UTF-16 code units (a character outside the BMP takes two).
#include <cstddef>
#include <string_view>

namespace lark {

// Number of UTF-16 code units that the UTF-8 text stands for. A malformed
// byte counts as one unit, as a decoder would replace it by one character.
long utf16Length(std::string_view text);

// Byte offset of the code unit `units` in text, clamped to the text's end.
// An offset that falls between the two units of a surrogate pair rounds down
// to the start of its character when roundUp is false, else past its end.
std::size_t utf8OffsetOfUnit(std::string_view text, long units, bool roundUp);

} // namespace lark
