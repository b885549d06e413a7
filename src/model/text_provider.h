#pragma once
// A view that can hand a unit the current text of one of its ranges. The
// views implement it; the model only calls it.
#include <string>

namespace lark {

class ITextProvider {
public:
    virtual ~ITextProvider() = default;
    // count characters from start (UTF-16 units, as the view counts them),
    // as UTF-8 into text; false when nothing could be read.
    virtual bool GetTextFromPos(long start, long count, std::string& text) = 0;
};

} // namespace lark
