/*
 * Parses idiom collections into entries of keys and scores them against the words of a text.
 * ForPair parses the built-in collections once and hands out pointers into a static array, so they
 * stay valid while the program runs and callers release nothing. Find cuts the sentence into
 * lower-case tokens, lets ScoreEntry rate each entry through KeyWeight, and sorts what reaches the
 * threshold; FindWord rates a single token without windows or threshold. Patterns are lowered when
 * parsed and tokens when cut, and matching relies on both, as KeyWeight itself is case-sensitive.
 */
#include "outside/sayseek/idiom_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sayseek {

// Generated from the data files of this folder.
const char* BuiltInIdioms(int pair);

namespace {

constexpr int kPairCount = 11;

// Combining marks count, so a letter written as base plus accent does not split its word.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// '*' matches any run of characters, every other character itself.
bool GlobMatch(QStringView pattern, QStringView text) {
    // star is the last '*' met and resume the text position where its run ends for now; on a
    // mismatch the run takes one character more. With "b*r" on "barer" the first r leaves "er"
    // over, so the run grows until the last r matches.
    qsizetype p = 0, t = 0, star = -1, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "bär*" also finds "bär".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool ValidPattern(const QString& pattern) {
    bool hasWordChar = false;
    for (QChar c : pattern) {
        if (IsWordChar(c))
            hasWordChar = true;
        else if (c != u'*' && !IsApostrophe(c))
            return false;
    }
    // A pattern of stars alone would match every word.
    return hasWordChar;
}

struct Score {
    int percentage = 0;
    int matched = 0;
};

// The best window of the sentence for one idiom.
Score ScoreEntry(const IdiomTable::Entry& entry, const QStringList& tokens) {
    const int n = int(entry.keys.size());
    const int m = int(tokens.size());
    if (n == 0 || m == 0)
        return {};
    std::vector<std::vector<double>> weight(n, std::vector<double>(m, 0.0));
    std::vector<bool> anyKey(m, false);
    for (int k = 0; k < n; ++k)
        for (int t = 0; t < m; ++t) {
            // Computed once up front, since overlapping windows read the same weights again.
            weight[k][t] = IdiomTable::KeyWeight(entry.keys[k], tokens[t]);
            if (weight[k][t] > 0)
                anyKey[t] = true;
        }
    // Three keys give a window of 12 words, counted from a word that matches some key.
    const int window = 3 * n + 3;
    const int needed = std::min(2, n);
    Score best;
    for (int s = 0; s < m; ++s) {
        if (!anyKey[s])
            continue;
        const int end = std::min(m, s + window);
        // Within a window a word serves one key only, so a repeated key needs a second word.
        std::vector<bool> used(m, false);
        double sum = 0;
        int matched = 0;
        int previous = -1;
        bool inOrder = true;
        for (int k = 0; k < n; ++k) {
            // The best word for this key, preferring one after the previous
            // key's word so that an idiom in its own order stays in order.
            int pick = -1;
            for (int t = s; t < end; ++t) {
                if (used[t] || weight[k][t] <= 0)
                    continue;
                // A higher weight wins even when it breaks the order; only equal weights are
                // decided by position.
                if (pick < 0 || weight[k][t] > weight[k][pick] ||
                    (weight[k][t] == weight[k][pick] && pick < previous && t > previous))
                    pick = t;
            }
            if (pick < 0)
                continue;
            used[pick] = true;
            sum += weight[k][pick];
            ++matched;
            if (pick < previous)
                inOrder = false;
            previous = pick;
        }
        if (matched < needed)
            continue;
        // Divided by all keys, not the matched ones: two exact words of three keys give 67, and 63
        // when out of order.
        double score = sum / n;
        if (!inOrder)
            score *= kOrderFactor;
        const int percentage = int(std::lround(score * 100.0));
        // An equal score keeps the earlier window.
        if (percentage > best.percentage)
            best = {percentage, matched};
    }
    return best;
}

} // namespace

QStringList IdiomTable::Tokenize(const QString& text) {
    QStringList words;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsWordChar(c)) {
            current += c;
        } else if (IsApostrophe(c) && !current.isEmpty() && i + 1 < text.size() &&
                   text[i + 1].isLetter()) {
            // Both apostrophes are stored as the straight one. One that no letter follows ends the
            // word: "dogs' tail" gives "dogs" and "tail".
            current += u'\'';
        } else if (!current.isEmpty()) {
            words << current.toLower();
            current.clear();
        }
    }
    if (!current.isEmpty())
        words << current.toLower();
    return words;
}

double IdiomTable::KeyWeight(const QStringList& key, const QString& token) {
    double weight = 0;
    for (const QString& pattern : key) {
        if (!pattern.contains(u'*')) {
            if (pattern == token)
                return 1.0;
        } else if (GlobMatch(pattern, token)) {
            // No return yet: a later pattern without a star may still equal the token, as with
            // "bär*|bär".
            weight = kWildcardWeight;
        }
    }
    return weight;
}

std::optional<IdiomTable> IdiomTable::Parse(const QString& text, QString* error) {
    IdiomTable table;
    // Empty parts are kept, so that i + 1 is the line number in the text even after blank lines.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 3)
            return fail(QStringLiteral("expected idiom, translation and keys separated by tabs"));
        Entry entry;
        entry.idiom = fields[0].trimmed();
        entry.translation = fields[1].trimmed();
        if (entry.idiom.isEmpty() || entry.translation.isEmpty())
            return fail(QStringLiteral("empty idiom or translation"));
        for (const QString& key : fields[2].split(u' ', Qt::SkipEmptyParts)) {
            QStringList patterns;
            for (const QString& p : key.split(u'|', Qt::SkipEmptyParts)) {
                const QString pattern = p.toLower();
                if (!ValidPattern(pattern))
                    return fail(QStringLiteral("bad word pattern \"%1\"").arg(p));
                patterns << pattern;
            }
            // Reached by a key made of '|' alone, whose parts are all skipped.
            if (patterns.isEmpty())
                return fail(QStringLiteral("empty key"));
            entry.keys.push_back(patterns);
        }
        if (entry.keys.empty())
            return fail(QStringLiteral("no keys"));
        table.m_entries.push_back(std::move(entry));
    }
    if (table.m_entries.empty()) {
        if (error)
            *error = QStringLiteral("the collection holds no idioms");
        return std::nullopt;
    }
    return table;
}

const IdiomTable* IdiomTable::ForPair(int pair, QString* error) {
    struct Slot {
        std::optional<IdiomTable> table;
        QString error;
    };
    // Built on the first call, for all pairs at once; a broken collection leaves only its own slot
    // without a table.
    static const std::array<Slot, kPairCount> collections = [] {
        std::array<Slot, kPairCount> s;
        for (int p = 0; p < kPairCount; ++p) {
            const char* data = BuiltInIdioms(p);
            if (!data) {
                s[p].error = QStringLiteral("no idiom collection for language pair %1").arg(p);
                continue;
            }
            QString why;
            s[p].table = Parse(QString::fromUtf8(data), &why);
            if (!s[p].table)
                s[p].error =
                    QStringLiteral("idiom collection of language pair %1: %2").arg(p).arg(why);
        }
        return s;
    }();
    if (pair < 0 || pair >= kPairCount) {
        if (error)
            *error = QStringLiteral("language pair %1 out of range").arg(pair);
        return nullptr;
    }
    if (!collections[pair].table && error)
        *error = collections[pair].error;
    return collections[pair].table ? &*collections[pair].table : nullptr;
}

bool IdiomTable::HasCollection(int pair) {
    return pair >= 0 && pair < kPairCount && BuiltInIdioms(pair) != nullptr;
}

QList<IdiomHit> IdiomTable::Find(const QString& sentence, int threshold) const {
    const QStringList tokens = Tokenize(sentence);
    QList<IdiomHit> hits;
    for (const Entry& entry : m_entries) {
        const Score score = ScoreEntry(entry, tokens);
        if (score.matched > 0 && score.percentage >= std::max(1, threshold))
            hits.append({entry.idiom, entry.translation, score.percentage});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const IdiomHit& a, const IdiomHit& b) {
        return a.percentage > b.percentage;
    });
    return hits;
}

QList<IdiomHit> IdiomTable::FindWord(const QString& word) const {
    const QStringList tokens = Tokenize(word);
    QList<IdiomHit> hits;
    // A hyphenated word is cut in two and so finds nothing here.
    if (tokens.size() != 1)
        return hits;
    for (const Entry& entry : m_entries) {
        double best = 0;
        for (const QStringList& key : entry.keys)
            best = std::max(best, KeyWeight(key, tokens[0]));
        // The share of one key: in a four-key idiom an exact word gives 25 and a wildcard match
        // 21.
        if (best > 0)
            hits.append({entry.idiom, entry.translation,
                         int(std::lround(best * 100.0 / double(entry.keys.size())))});
    }
    return hits;
}

} // namespace sayseek
