#pragma once
// Where an unknown-word search (spell check) stands: the range it searches,
// the sentence in flight, whether it runs and whether it was asked to stop.
// The frame sends the sentences and marks the words; this object keeps the
// search moving forward and says when it is over.

namespace lark {

class UnknownWordSearch {
public:
    // Positions in the source text.
    struct SpellRange {
        int m_nSpellPos = 0;    // the start of the sentence in flight, or where the next begins
        int m_nSpellSegEnd = 0; // the end of the sentence in flight
        int m_nSpellOffset = 0; // the sentence start within the text window sent to the segmenter
        int m_nSpellCaret = 0;  // where the caret goes at the end
        int m_nSpellEnd = 0;    // the end of the searched range
    };

    bool Running() const { return m_running; }
    bool StopRequested() const { return m_stop; }
    const SpellRange& Range() const { return m_range; }
    // Whether the search set the frame's busy flag (and so must clear it).
    bool SetBusy() const { return m_setBusy; }
    // Where the sentence in flight was asked for.
    int StepStart() const { return m_stepStart; }

    // The user's Cancel or Esc, a closing window: the search ends after the
    // sentence in flight.
    void RequestStop() { m_stop = true; }
    // A new command starts without the last one's stop.
    void ClearStop() { m_stop = false; }

    // setBusy: the search is the one that makes the frame busy. Set before
    // the search starts running (Begin).
    void NoteBusy(bool setBusy) { m_setBusy = setBusy; }
    // A search over [start, end) with the caret at start afterwards.
    void Begin(int start, int end) {
        m_range.m_nSpellPos = m_range.m_nSpellSegEnd = m_range.m_nSpellCaret = start;
        m_range.m_nSpellEnd = end;
        m_running = true;
    }

    // A step: the position the next sentence is looked for from.
    int BeginStep() {
        m_stepStart = m_range.m_nSpellPos;
        return m_stepStart;
    }
    // Only blanks up to the end of the range: nothing left to ask.
    void PassToEnd() { m_range.m_nSpellPos = m_range.m_nSpellSegEnd = m_range.m_nSpellEnd; }
    void SetWindowOffset(int offset) { m_range.m_nSpellOffset = offset; }
    // The sentence sent in this step.
    void SetSentence(int start, int end) {
        m_range.m_nSpellPos = start;
        m_range.m_nSpellSegEnd = end;
    }
    // The answer to the sentence in flight came: the search moves behind
    // it. True when another sentence is to be sent: the sentence ended
    // behind the point it was asked for (a search that does not move ends),
    // the range goes on and no stop was asked for.
    bool Advance() {
        const bool advanced = m_range.m_nSpellSegEnd > m_stepStart;
        m_range.m_nSpellPos = m_range.m_nSpellSegEnd;
        return advanced && m_range.m_nSpellPos < m_range.m_nSpellEnd && !m_stop;
    }
    // The search is over (the stop request stays readable until the next
    // command clears it).
    void Finish() { m_running = false; }
    // Whether the busy flag is to be cleared now; asked once.
    bool TakeBusy() {
        const bool set = m_setBusy;
        m_setBusy = false;
        return set;
    }

private:
    SpellRange m_range;
    bool m_running = false;
    bool m_stop = false;
    bool m_setBusy = false;
    int m_stepStart = 0;
};

} // namespace lark
