#include "outside/acquirekit/candidates.h"

#include "outside/relay32/lexicon_format.h"

#include <QRegularExpression>
#include <algorithm>

namespace acquirekit {

namespace {

using relay32::Token;
using relay32::WordChoice;
namespace lexfmt = relay32::lexfmt;

// A run of at most this many target words can stand in the place of one
// unknown source word; a wider gap says the alignment is lost.
constexpr int kMaxGapWords = 4;

struct TargetWord {
    QString text;
    QString lower;
    int start = 0;
    int end = 0; // one past
};

// The target's words; word-alternative groups ("{a|b}") are left out, as
// they are offers, not the translation.
std::vector<TargetWord> TargetWords(const QString& target) {
    static const QRegularExpression groups(QStringLiteral("\\{[^{}]*\\}"));
    QString plain = target;
    plain.replace(groups, QStringLiteral(" "));
    std::vector<TargetWord> words;
    for (const Token& t : relay32::Tokenise(plain)) {
        if (t.kind != Token::Word && t.kind != Token::Number)
            continue;
        words.push_back({t.text, t.text.toLower(), t.start, t.start + int(t.text.size())});
    }
    // Offsets refer to the plain text; keep the texts only.
    return words;
}

QStringList SenseWords(const QString& sense) {
    QStringList out;
    for (const Token& t : relay32::Tokenise(sense))
        if (t.kind == Token::Word || t.kind == Token::Number)
            out << t.text.toLower();
    return out;
}

struct Anchor {
    int first = -1; // target word indices, inclusive
    int last = -1;
    bool found() const { return first >= 0; }
};

// The first place at or after `from` where one of the choice's readings
// stands in the target words.
Anchor FindAnchor(const WordChoice& w, const std::vector<TargetWord>& words, int from) {
    Anchor best;
    for (const QString& sense : w.senses) {
        const QStringList parts = SenseWords(sense);
        if (parts.isEmpty())
            continue;
        for (int i = from; i + int(parts.size()) <= int(words.size()); ++i) {
            bool match = true;
            for (int k = 0; k < parts.size() && match; ++k)
                match = words[size_t(i + k)].lower == parts[k];
            if (match) {
                if (!best.found() || i < best.first)
                    best = {i, i + int(parts.size()) - 1};
                break;
            }
        }
    }
    return best;
}

QString JoinWords(const std::vector<TargetWord>& words, int first, int last) {
    QStringList parts;
    for (int i = first; i <= last; ++i)
        parts << words[size_t(i)].text;
    return parts.join(u' ');
}

bool IsContentWord(const WordChoice& w) {
    return !w.unknown && (w.pos & (lexfmt::PosNoun | lexfmt::PosAdj | lexfmt::PosVerb)) &&
           !(w.pos & (lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction));
}

// Only blanks lie between two tokens: a line or paragraph end parts them.
bool OnlySpaceBetween(const std::vector<Token>& tokens, int after, int before) {
    for (int i = after + 1; i < before; ++i) {
        const Token& t = tokens[size_t(i)];
        if (t.kind != Token::Space)
            return false;
        for (QChar c : t.text)
            if (c == u'\n' || c == u'\r' || c == QChar(0x2029) || c == QChar(0x2028) ||
                c == QChar(0x0B))
                return false;
    }
    return true;
}

int KindWeight(Candidate::Kind kind) {
    switch (kind) {
    case Candidate::Unknown:
        return 30;
    case Candidate::Compound:
        return 20;
    default:
        return 10;
    }
}

} // namespace

QString PosName(uint8_t pos) {
    if (pos & lexfmt::PosNoun)
        return QStringLiteral("noun");
    if (pos & lexfmt::PosVerb)
        return QStringLiteral("verb");
    if (pos & lexfmt::PosAdj)
        return QStringLiteral("adjective");
    if (pos & lexfmt::PosAdv)
        return QStringLiteral("adverb");
    return {};
}

QList<Candidate>
ExtractCandidates(const relay32::Engine& engine, const QString& source, const QString& target,
                  const std::vector<std::shared_ptr<const relay32::Lexicon>>& extra) {
    QList<Candidate> out;
    if (source.trimmed().isEmpty())
        return out;
    const relay32::Analysis a = engine.analyse(source, relay32::EngineSettings{}, extra, {});
    const std::vector<TargetWord> words = TargetWords(target);

    // Anchors of the known words, in source order and never going back.
    std::vector<Anchor> anchors(a.words.size());
    int from = 0;
    for (size_t i = 0; i < a.words.size(); ++i) {
        const WordChoice& w = a.words[i];
        if (w.unknown || w.senses.isEmpty())
            continue;
        anchors[i] = FindAnchor(w, words, from);
        if (anchors[i].found())
            from = anchors[i].last + 1;
    }

    for (size_t i = 0; i < a.words.size(); ++i) {
        const WordChoice& w = a.words[i];
        const Token& first = a.tokens[size_t(w.firstToken)];
        if (first.kind != Token::Word || first.exempt)
            continue;
        if (w.unknown) {
            // The target words between the neighbours' anchors stand in its place.
            int lo = 0, hi = int(words.size()) - 1;
            for (size_t k = i; k-- > 0;)
                if (anchors[k].found()) {
                    lo = anchors[k].last + 1;
                    break;
                }
            for (size_t k = i + 1; k < a.words.size(); ++k)
                if (anchors[k].found()) {
                    hi = anchors[k].first - 1;
                    break;
                }
            Candidate c;
            c.kind = Candidate::Unknown;
            c.source = w.source;
            const QString lower = w.source.toLower();
            for (int k = lo; k <= hi; ++k)
                if (words[size_t(k)].lower == lower)
                    c.target = words[size_t(k)].text; // still as the engine copied it
            if (c.target.isEmpty() && hi >= lo && hi - lo < kMaxGapWords)
                c.target = JoinWords(words, lo, hi);
            out.append(c);
            continue;
        }
        if (w.compound && anchors[i].found()) {
            Candidate c;
            c.kind = Candidate::Compound;
            c.source = w.source;
            c.target = JoinWords(words, anchors[i].first, anchors[i].last);
            c.partOfSpeech = PosName(w.pos ? w.pos : uint8_t(lexfmt::PosNoun));
            out.append(c);
            continue;
        }
        // A noun with the adjective or noun before it, translated word by
        // word: the pair may deserve an entry of its own.
        if (i + 1 < a.words.size()) {
            const WordChoice& n = a.words[i + 1];
            if (w.firstToken == w.lastToken && n.firstToken == n.lastToken && IsContentWord(w) &&
                IsContentWord(n) && !n.compound && (n.pos & lexfmt::PosNoun) &&
                (w.pos & (lexfmt::PosNoun | lexfmt::PosAdj)) &&
                OnlySpaceBetween(a.tokens, w.lastToken, n.firstToken) && anchors[i].found() &&
                anchors[i + 1].found()) {
                const int lo = std::min(anchors[i].first, anchors[i + 1].first);
                const int hi = std::max(anchors[i].last, anchors[i + 1].last);
                // The two translations must stand together in the target.
                if (hi - lo + 1 == (anchors[i].last - anchors[i].first + 1) +
                                       (anchors[i + 1].last - anchors[i + 1].first + 1)) {
                    Candidate c;
                    c.kind = Candidate::WordByWord;
                    c.source = w.source + u' ' + n.source;
                    c.target = JoinWords(words, lo, hi);
                    c.partOfSpeech = PosName(n.pos);
                    out.append(c);
                }
            }
        }
    }
    return out;
}

int CandidateList::Add(const QList<Candidate>& found) {
    int added = 0;
    for (const Candidate& c : found) {
        auto same = std::find_if(m_items.begin(), m_items.end(), [&](const Candidate& o) {
            return o.source.compare(c.source, Qt::CaseInsensitive) == 0 &&
                   o.target.compare(c.target, Qt::CaseInsensitive) == 0;
        });
        if (same != m_items.end()) {
            ++same->count;
            continue;
        }
        Candidate n = c;
        n.count = 1;
        n.firstSeen = m_seen++;
        m_items.append(n);
        ++added;
    }
    Rank();
    return added;
}

void CandidateList::Rank() {
    for (Candidate& c : m_items)
        c.score = KindWeight(c.kind) + 5 * (c.count - 1) +
                  // A target that differs from the source was written by the user.
                  (c.kind == Candidate::Unknown && !c.target.isEmpty() &&
                           c.target.compare(c.source, Qt::CaseInsensitive) != 0
                       ? 5
                       : 0);
    std::stable_sort(m_items.begin(), m_items.end(), [](const Candidate& x, const Candidate& y) {
        if (x.score != y.score)
            return x.score > y.score;
        return x.firstSeen < y.firstSeen;
    });
}

void CandidateList::RemoveAt(int index) {
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
}

void CandidateList::Clear() {
    m_items.clear();
    m_seen = 0;
}

} // namespace acquirekit
