#pragma once
// Walks a view's text sentence by sentence: asks the frame's segmenter for
// the bounds of the sentence at its position, marks it and moves on.
#include <QString>

namespace lark {

class IBoundaryView;
class ViewBoundaryCache;

// What the walker needs of the frame that owns the segmenter.
class ISegmenterHost {
public:
    virtual ~ISegmenterHost() = default;
    virtual ViewBoundaryCache* BoundaryCache() = 0;
    // True when a translator is ready (or could be made ready) to segment.
    virtual bool HandleTransLoading() = 0;
    // Whether a line break ends a sentence.
    virtual int LineBreakEndsSentence() const = 0;
    // Bounds of the sentence around cursor in text: lb its first character,
    // rb where it ends; both offsets in text.
    virtual void MyGetSegment(const QString& text, int cursor, int eoleos, int* lb, int* rb) = 0;
};

class CSeg {
public:
    CSeg(IBoundaryView* view, int start, ISegmenterHost* frame);

    // The marked sentence's text, trimmed.
    QString GetText();
    void First();
    // Moves to the next sentence; false at the end of the text.
    bool Next();
    // Selects the sentence.
    void Mark();
    // Puts the caret just behind the sentence.
    void MoveCaretBehind();
    void GetSentBoundsT(int rebuild);

    int SentenceStart() const { return m_sentStart; }
    int SentenceEnd() const { return m_sentEnd; }
    int TextEnd() const { return m_textEnd; }
    int NextStart() const { return m_nextStart; }

private:
    IBoundaryView* m_view;
    int m_start;
    ISegmenterHost* m_frame;
    int m_sentStart = 0;
    int m_sentEnd = 0;
    int m_textEnd = 0;
    int m_nextStart = 0;
};

} // namespace lark
