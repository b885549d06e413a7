#include "outside/relay32/context_choice.h"

#include "outside/relay32/collocations.h"
#include "outside/relay32/lexicon_format.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace relay32 {
namespace {

QSet<QString> set(std::initializer_list<const char*> words) {
    QSet<QString> s;
    for (const char* w : words)
        s.insert(QString::fromUtf8(w));
    return s;
}

// Moves reading i of w to the front, with its subject and flags.
void promote(WordChoice& w, int i) {
    if (i <= 0 || i >= int(w.senses.size()))
        return;
    const bool capital = !w.senses.front().isEmpty() && w.senses.front().at(0).isUpper();
    w.senses.move(i, 0);
    if (i < int(w.subjects.size()))
        std::rotate(w.subjects.begin(), w.subjects.begin() + i, w.subjects.begin() + i + 1);
    if (i < int(w.senseFlags.size()))
        std::rotate(w.senseFlags.begin(), w.senseFlags.begin() + i, w.senseFlags.begin() + i + 1);
    if (i < int(w.genders.size()))
        std::rotate(w.genders.begin(), w.genders.begin() + i, w.genders.begin() + i + 1);
    if (capital && !w.senses.front().isEmpty())
        w.senses.front()[0] = w.senses.front().at(0).toUpper();
}

// The part of speech (lexfmt::SenseVerb or SenseNoun) the word before asks
// for; 0 when it says nothing.
uint8_t wantedAfter(const QString& source, const QString& prev, const QString& prevPrev) {
    static const QSet<QString> enVerb =
        set({"i",   "we",    "they",  "to", "will", "would", "can", "could",  "must",   "should",
             "may", "might", "shall", "do", "does", "did",   "not", "please", "cannot", "you"});
    static const QSet<QString> enNoun =
        set({"the", "a", "an", "this", "these", "those", "my", "your", "our", "their", "his", "its",
             "no", "each", "every", "any", "some", "of"});
    static const QSet<QString> frVerb = set({"je", "tu", "il", "elle", "on", "nous", "vous", "ils",
                                             "elles", "ne", "me", "te", "se", "lui"});
    static const QSet<QString> frNoun =
        set({"le",    "la",  "les",   "un",  "une",   "des", "du",    "au",
             "aux",   "mon", "ma",    "mes", "notre", "nos", "votre", "vos",
             "leurs", "ce",  "cette", "ces", "son",   "sa",  "ses",   "chaque"});
    static const QSet<QString> deVerb = set({"zu", "ich", "wir", "sie"});
    if (source == u"en") {
        if (enVerb.contains(prev))
            return lexfmt::SenseVerb;
        if (enNoun.contains(prev))
            return lexfmt::SenseNoun;
    } else if (source == u"fr") {
        if ((prev == u"le" || prev == u"la" || prev == u"les") && frVerb.contains(prevPrev))
            return lexfmt::SenseVerb; // "je le vois": a pronoun object
        if (frVerb.contains(prev))
            return lexfmt::SenseVerb;
        if (frNoun.contains(prev))
            return lexfmt::SenseNoun;
    } else if (source == u"de") {
        if (deVerb.contains(prev))
            return lexfmt::SenseVerb;
    }
    return 0;
}

// Whether an object follows word i ("to help you", "to start the machine",
// "to save energy"): only then is a word after "to" read as a verb where
// it can be a noun too.
bool objectFollows(const Analysis& a, size_t i) {
    static const QSet<QString> openers =
        set({"the", "a",  "an",  "this", "these", "those", "my", "your", "our", "their", "his",
             "its", "me", "you", "us",   "him",   "them",  "it", "her",  "all", "some",  "any"});
    if (i + 1 >= a.words.size() || a.words[i + 1].firstToken != a.words[i].lastToken + 2)
        return false;
    const WordChoice& next = a.words[i + 1];
    return openers.contains(next.source.toLower()) ||
           (!next.unknown && (next.pos & lexfmt::PosNoun));
}

// Whether reading k of w may come first for its subject area: it names the
// word's thing in the area's words, not another thing. A reading of the
// other part of speech ("eat" for the noun "Essen") does not, nor does the
// first reading said at greater length ("piece of merchandise" for
// "merchandise", "pulse rate" for "pulse"): the label says which reading the
// area uses, not that the shorter one is wrong there.
bool areaReadingFits(const WordChoice& w, int k) {
    constexpr uint8_t kind = lexfmt::SenseNoun | lexfmt::SenseVerb;
    if (size_t(k) < w.senseFlags.size()) {
        const uint8_t first = w.senseFlags[0] & kind, other = w.senseFlags[size_t(k)] & kind;
        if (first && other && !(first & other))
            return false;
    }
    const QString first = w.senses.front().toLower(), reading = w.senses[k].toLower();
    return reading.size() <= first.size() || !(u' ' + reading + u' ').contains(u' ' + first + u' ');
}

bool chosenByUser(const WordChoice& w, const QHash<QString, QString>& preferred) {
    const QString pref = preferred.value(w.base);
    return !pref.isEmpty() && !w.senses.isEmpty() &&
           w.senses.front().compare(pref, Qt::CaseInsensitive) == 0;
}

} // namespace

void ChooseByContext(Analysis& a, const QString& source, const QString& target,
                     const QHash<QString, QString>& preferred, const QSet<int>& selected) {
    // Subject area of the sentence: the areas of its words' readings.
    std::map<int, int> areas;
    for (const WordChoice& w : a.words)
        if (!w.unknown && !w.subjects.empty() && w.subjects.front() > 0)
            ++areas[w.subjects.front()];
    const Collocations& coll = Collocations::forLanguage(target);
    for (size_t i = 0; i < a.words.size(); ++i) {
        WordChoice& w = a.words[i];
        if (w.unknown || w.senses.size() < 2 || chosenByUser(w, preferred))
            continue;
        const QString prev = i > 0 ? a.words[i - 1].source.toLower() : QString();
        const QString prevPrev = i > 1 ? a.words[i - 2].source.toLower() : QString();
        const int readings = std::min(int(w.senses.size()), Engine::kGroupReadings);
        const bool flagged = int(w.senseFlags.size()) >= readings;
        // Part of speech: only where the first reading is plainly of the
        // other kind, so that curated readings (no flags) keep their place.
        uint8_t want = wantedAfter(source, prev, prevPrev);
        if (want == lexfmt::SenseVerb && prev == u"to" && target == u"de" && !objectFollows(a, i))
            want = 0; // "went to school": "to" is the preposition
        if (want && flagged) {
            const uint8_t other = want == lexfmt::SenseVerb ? lexfmt::SenseNoun : lexfmt::SenseVerb;
            if ((w.senseFlags[0] & other) && !(w.senseFlags[0] & want))
                for (int k = 1; k < readings; ++k)
                    if (w.senseFlags[size_t(k)] & want) {
                        promote(w, k);
                        w.pos = want == lexfmt::SenseVerb ? lexfmt::PosVerb : lexfmt::PosNoun;
                        break;
                    }
        }
        // Subject area: another word of the sentence belongs to an area this
        // word has a reading in.
        if (!areas.empty() && !w.subjects.empty()) {
            int best = -1, bestCount = 0;
            for (int k = 0; k < readings && k < int(w.subjects.size()); ++k) {
                const int area = w.subjects[size_t(k)];
                if (area <= 0 || !areaReadingFits(w, k))
                    continue;
                const int own = (w.subjects.front() == area) ? 1 : 0;
                const int count = areas.count(area) ? areas.at(area) - own : 0;
                // Clear evidence only: one other word of a selected area,
                // two of any other.
                if (count < (selected.contains(area) ? 1 : 2))
                    continue;
                if (count > bestCount) {
                    best = k;
                    bestCount = count;
                }
            }
            if (best > 0)
                promote(w, best);
        }
        // Collocations: a reading that forms a known pair with the reading
        // of a neighbouring content word wins over one that forms none. The
        // source order need not be the target's ("den Brief erhalten"), so
        // a pair counts either way round.
        // Only nouns and adjectives choose so: a pronoun, a modal, an adverb
        // ("heute", "später", "more") or a preposition is chosen by grammar,
        // and a frequent pair ("kann man", "noch mal") would pick a reading
        // the sentence cannot have.
        constexpr uint8_t function = lexfmt::PosArticle | lexfmt::PosFunction | lexfmt::PosPronoun;
        const bool content = (w.pos & (lexfmt::PosNoun | lexfmt::PosAdj)) &&
                             !((w.pos | w.entryPos) & (function | lexfmt::PosAdv));
        if (!coll.empty() && content) {
            auto neighbour = [&](long k, long step) {
                for (; k >= 0 && k < long(a.words.size()); k += step) {
                    const WordChoice& n = a.words[size_t(k)];
                    if (n.unknown || n.senses.isEmpty())
                        return QString();
                    if (!(n.pos & function))
                        return n.senses.front();
                }
                return QString();
            };
            const QString left = neighbour(long(i) - 1, -1);
            const QString right = neighbour(long(i) + 1, 1);
            auto score = [&](const QString& r) {
                return coll.score(left, r, right) + coll.score(right, r, left);
            };
            int best = 0, bestScore = score(w.senses.front());
            for (int k = 1; k < readings; ++k) {
                // A German phrase reading ("Rat der Stadt") has no gender the
                // article could agree with.
                if (target == u"de" && w.senses[k].contains(u' '))
                    continue;
                if (const int sc = score(w.senses[k]); sc > bestScore) {
                    best = k;
                    bestScore = sc;
                }
            }
            if (best > 0)
                promote(w, best);
        }
    }
}

} // namespace relay32
