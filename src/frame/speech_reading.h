#pragma once
// The state of speech output: the switches of the current direction and
// the reading in progress (a sentence, or a run through a text). The frame
// does the view work (marking, selecting, the speech service); this object
// decides what a reading is and remembers where it stands.
#include <QString>

namespace lark {

class SpeechReading {
public:
    // What a reading reads.
    enum What {
        None = 0,
        SourceSentence = 1,
        TargetSentence = 2,
        SourceRun = 3,
        TargetRun = 4,
    };

    // ---- switches -----------------------------------------------------------
    // Whether a voice exists (decided once, when the frame is made).
    bool Available() const { return m_available; }
    // Speech output on; reading the source, the target of each translated
    // sentence; readings into WAV files instead of the loudspeaker.
    bool SpeechOut() const { return m_speechOut; }
    bool ReadSource() const { return m_readSource; }
    bool ReadTarget() const { return m_readTarget; }
    bool ToFile() const { return m_toFile; }
    // Whether the translation loop speaks its sentences at all.
    bool SpeaksResults() const { return m_speechOut && m_available; }

    void SetAvailable(bool available) { m_available = available; }
    // The three switches stored per direction.
    void SetSwitches(bool speechOut, bool readSource, bool readTarget) {
        m_speechOut = speechOut;
        m_readSource = readSource;
        m_readTarget = readTarget;
    }
    // Each toggle answers the new value.
    bool ToggleSpeechOut() { return m_speechOut = !m_speechOut; }
    bool ToggleReadSource() { return m_readSource = !m_readSource; }
    bool ToggleReadTarget() { return m_readTarget = !m_readTarget; }
    bool ToggleToFile() { return m_toFile = !m_toFile; }
    // Stop: speech output goes off until it is switched on again.
    void SwitchOff() { m_speechOut = false; }

    // ---- the reading in progress ----------------------------------------------
    What Reading() const { return m_what; }
    // Whether a run through the text goes on after the chunk at hand.
    bool RunGoing() const { return m_runGoing; }
    // The chunk the run spoke last (a repeated chunk is not spoken again).
    const QString& LastChunk() const { return m_lastChunk; }
    // Whether the run set the frame's busy flag (and so must clear it).
    bool SetBusy() const { return m_setBusy; }

    // A reading of the sentence or selection of one side.
    void ChooseSentence(bool sourceSide) { m_what = sourceSide ? SourceSentence : TargetSentence; }
    // A run from the mark on, through the text of one side.
    void BeginRun(bool sourceSide) {
        m_what = sourceSide ? SourceRun : TargetRun;
        m_runGoing = true;
        m_setBusy = false;
    }
    // A text about to be spoken: the side it is read in (0 none, 1 source,
    // 2 target). A sentence reading leaves no run going.
    int SideOfReading() {
        switch (m_what) {
        case SourceSentence:
        case SourceRun:
            m_runGoing = m_what == SourceRun;
            return 1;
        case TargetSentence:
        case TargetRun:
            m_runGoing = m_what == TargetRun;
            return 2;
        case None:
            break;
        }
        return 0;
    }
    // A chunk of a run: whether it is to be spoken (a run goes on, the text
    // is not blank and not the chunk spoken just before); it becomes the
    // last chunk either way.
    bool TakeChunk(const QString& text) {
        const bool speak = m_runGoing && text != m_lastChunk && !text.trimmed().isEmpty();
        m_lastChunk = text;
        return speak;
    }
    void NoteBusySet() { m_setBusy = true; }

    // Ends the reading. Only what the reading set itself is to be undone:
    // the busy flag when it set it, the run's range limit when a run went.
    struct Undo {
        bool clearBusy = false;
        bool clearRunLimit = false;
    };
    Undo Finish() {
        const Undo undo{m_setBusy, m_runGoing};
        m_setBusy = false;
        m_runGoing = false;
        m_lastChunk.clear();
        m_what = None;
        return undo;
    }

private:
    bool m_available = true;
    bool m_speechOut = true;
    bool m_toFile = false;
    bool m_readSource = true;
    bool m_readTarget = true;
    What m_what = None;
    bool m_runGoing = false;
    bool m_setBusy = false;
    QString m_lastChunk;
};

} // namespace lark
