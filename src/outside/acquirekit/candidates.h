#pragma once
// Dictionary candidates from translated sentence pairs. The source sentence
// is analysed as the engine sees it; the target text (as the user may have
// post-edited it) is aligned with it word by word: each known source word is
// anchored at the first target word, after the anchors before it, that is
// one of its readings. Proposed are the source words the engine did not know,
// the compounds it translated part by part and the nouns it translated
// word by word together with the adjective or noun before them, each with the target words that
// stand in their place.
#include "outside/relay32/engine.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace acquirekit {

struct Candidate {
    enum Kind { Unknown = 0, Compound = 1, WordByWord = 2 };
    Kind kind = Unknown;
    QString source;       // as written in the source
    QString target;       // the target words in its place; empty when none were found
    QString partOfSpeech = {}; // "noun", "verb", ... or empty when not known
    int count = 1;        // how often it was met in a run
    int score = 0;        // rank: higher first
    int firstSeen = 0;    // order of discovery, for equal scores
};

// The candidates of one sentence pair. extra: the dictionaries consulted
// before the engine's own.
QList<Candidate>
ExtractCandidates(const relay32::Engine& engine, const QString& source, const QString& target,
                  const std::vector<std::shared_ptr<const relay32::Lexicon>>& extra);

// The candidates of a run: each new one is added, a known one (same source
// and target, case aside) counted again; the list stays ranked.
class CandidateList {
public:
    // The number of candidates that were new.
    int Add(const QList<Candidate>& found);
    // Drops the candidate at index (after it was taken into a dictionary).
    void RemoveAt(int index);
    void Clear();
    const QList<Candidate>& Items() const { return m_items; }

private:
    void Rank();
    QList<Candidate> m_items;
    int m_seen = 0;
};

// Text of a part-of-speech bit of the engine's lexicon ("noun", ...).
QString PosName(uint8_t pos);

} // namespace acquirekit
