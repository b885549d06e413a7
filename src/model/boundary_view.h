#pragma once
// What the sentence walker and the view boundary cache need of a text view:
// the few questions they put to its rich-text control. The text views
// implement it; the model only calls it.
#include <QString>

namespace lark {

class IBoundaryView {
public:
    virtual ~IBoundaryView() = default;
    // True for the target view, whose buffer the cache keeps apart.
    virtual bool IsOutputView() const = 0;
    virtual int GetTextLength() = 0;
    // The selection as stored (start may exceed end).
    virtual bool GetSelection(int* start, int* end) = 0;
    virtual void SetSelection(int start, int end) = 0;
    // Screen updates off for bulk reading and back on.
    virtual void SetScreenUpdates(bool on) = 0;
    // count characters from start, clipped to the text.
    virtual QString TextRange(int start, int count) = 0;
    // Paragraph flags at a position: 2 bulleted, 4 numbered.
    virtual int ParagraphFlagsAt(int position) = 0;
    // Tables in the control's order: the next id after `id` (0 starts, 0 ends).
    virtual int NextTable(int id) = 0;
    virtual bool TableSize(int id, int* rows, int* columns) = 0;
    // Cell at 1-based row and column: its first and last position (an empty
    // cell has last = first - 1).
    virtual bool CellRange(int id, int row, int column, int* first, int* last) = 0;
    // The text fields that stand for one character each (images), in text
    // order: the first one at or after `from`, -1 when none.
    virtual int NextTextField(int from) = 0;
    // Up to 512 characters either side of position into buffer; the
    // position's offset in it.
    virtual int CopyTextFromPosToBuf(QString& buffer, int position) = 0;
    // The selected text, at most maxChars characters.
    virtual QString SelectedText(int maxChars) = 0;
};

} // namespace lark
