#pragma once
// Which subject areas a text is about, from the area labels of the readings
// its words have in the lexicons.
//
// Labels are no proof of an area: the large word lists put a label on some
// reading of many everyday words ("Eingang" has "input" [techn.] as its
// seventh reading, "Stück" a "workpiece"). A word therefore speaks for an
// area by the weight of its labelled readings among all its readings, the
// first readings weighing most; an area is reported only when its words
// carry a clear share of the text's words and stand well above the areas
// that are not reported.
#include "outside/relay32/engine.h"
#include "outside/relay32/records.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace relay32 {

// Evidence of one word per area (index 1..kSubjectAreaCount; index 0 unused),
// each between 0 and 1: the rank-weighted share of its readings that carry
// the area's label.
using AreaEvidence = std::array<float, kSubjectAreaCount + 1>;
AreaEvidence WordAreaEvidence(const WordChoice& w);

class SubjectCounter {
public:
    // Counts the content words of an analysed sentence (a word used again
    // counts once: a term used twenty times says no more about the area than
    // once).
    void add(const Analysis& a);
    void clear() { m_words.clear(); }

    // The areas the text is about, strongest first, at most kMaxAreas; each
    // record's count is the area's evidence in hundredths of a word. No end
    // record.
    std::vector<FreqSA> areas() const;

    // The sum of the words' evidence for an area, and the content words.
    double evidence(int area) const;
    int words() const { return int(m_words.size()); }

    // A label further down a word's readings than this share says nothing.
    static constexpr double kMinWordEvidence = 0.06;
    // The least evidence of an area: about two words whose first reading
    // carries its label.
    static constexpr double kMinAreaEvidence = 0.6;
    static constexpr int kMinAreaWords = 2;
    // The least evidence of an area per content word of the text: the
    // labels of an ordinary text's everyday words stay below it.
    static constexpr double kMinShare = 0.025;
    // Beside the strongest area, others with at least this part of its
    // evidence.
    static constexpr double kCompanionShare = 0.6;
    // Each reported area has this many times the evidence of the strongest
    // area not reported; an area no clearer than the next is chance.
    static constexpr double kMargin = 1.25;
    static constexpr int kMaxAreas = 3;

private:
    QHash<QString, AreaEvidence> m_words;
};

} // namespace relay32
