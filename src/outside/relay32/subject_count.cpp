#include "outside/relay32/subject_count.h"

#include "outside/relay32/lexicon_format.h"

#include <algorithm>

namespace relay32 {

AreaEvidence WordAreaEvidence(const WordChoice& w) {
    AreaEvidence out{};
    // Reading i weighs 1/(i+1): the first readings are what the word
    // mostly means, a label on the seventh is one use among many.
    double total = 0;
    for (qsizetype i = 0; i < w.senses.size(); ++i) {
        const double weight = 1.0 / double(i + 1);
        total += weight;
        const int area = size_t(i) < w.subjects.size() ? w.subjects[size_t(i)] : 0;
        if (area >= 1 && area <= kSubjectAreaCount)
            out[size_t(area)] += float(weight);
    }
    if (total > 0)
        for (float& e : out)
            e = float(e / total);
    return out;
}

void SubjectCounter::add(const Analysis& a) {
    // The words that name things and doings count; articles, pronouns and
    // prepositions with a stray specialised reading ("mit" in finance) do
    // not, nor do numbers.
    constexpr uint8_t kNoEvidence =
        lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction | lexfmt::PosNumber;
    for (const WordChoice& w : a.words) {
        if (w.unknown || w.senses.isEmpty() || (w.entryPos & kNoEvidence))
            continue;
        const QString word = (w.base.isEmpty() ? w.source : w.base).toLower();
        const AreaEvidence e = WordAreaEvidence(w);
        // The same word read twice (at the start of a sentence and inside
        // one) keeps the stronger evidence of each area.
        AreaEvidence& kept = m_words[word];
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = std::max(kept[i], e[i]);
    }
}

double SubjectCounter::evidence(int area) const {
    if (area < 1 || area > kSubjectAreaCount)
        return 0;
    double sum = 0;
    for (const AreaEvidence& e : m_words)
        if (e[size_t(area)] >= kMinWordEvidence)
            sum += e[size_t(area)];
    return sum;
}

std::vector<FreqSA> SubjectCounter::areas() const {
    struct Area {
        int number = 0;
        double evidence = 0;
        int words = 0;
    };
    std::vector<Area> all;
    for (int area = 1; area <= kSubjectAreaCount; ++area) {
        Area a{area, 0, 0};
        for (const AreaEvidence& e : m_words)
            if (e[size_t(area)] >= kMinWordEvidence) {
                a.evidence += e[size_t(area)];
                ++a.words;
            }
        all.push_back(a);
    }
    // An area only one word speaks for is no area of the text, whatever
    // that word's weight (a set phrase with a label on each reading): it
    // neither counts nor stands in another area's way.
    std::erase_if(all, [](const Area& a) { return a.words < kMinAreaWords; });
    // Strongest first; equal evidence keeps the areas' order.
    std::stable_sort(all.begin(), all.end(),
                     [](const Area& x, const Area& y) { return x.evidence > y.evidence; });
    const double words = double(m_words.size());
    size_t kept = 0;
    while (kept < all.size() && kept < size_t(kMaxAreas)) {
        const Area& a = all[kept];
        if (a.evidence < kMinAreaEvidence || a.evidence < kMinShare * words ||
            a.evidence < kCompanionShare * all[0].evidence)
            break;
        ++kept;
    }
    // The weakest area kept must stand clear of the strongest one left out.
    while (kept > 0 && kept < all.size() && all[kept - 1].evidence < kMargin * all[kept].evidence)
        --kept;
    std::vector<FreqSA> out;
    for (size_t i = 0; i < kept; ++i)
        out.push_back({QString::fromLatin1(SubjectKey(all[i].number)),
                       int32_t(std::lround(all[i].evidence * 100))});
    return out;
}

} // namespace relay32
