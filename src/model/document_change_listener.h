#pragma once
// What a text view tells the translation-unit list about its user's edits.

namespace lark {

class CDocumentChangeListener {
public:
    virtual ~CDocumentChangeListener() = default;
    // The caret moved (or was reported again) with no selection.
    virtual void CaretChanged(long newCaret, long previousCaret) = 0;
    // A selection from start to end exists; the last two arguments are unused.
    virtual void SelectionChanged(long start, long end, long, long) = 0;
    // The view's text length changed.
    virtual void TextLengthChanged(long newLength, long oldLength) = 0;
};

} // namespace lark
