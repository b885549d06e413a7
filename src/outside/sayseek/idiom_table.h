#pragma once
// The idiom collection of one language pair and the matcher that finds its
// idioms in a sentence.
//
// Each idiom lists its content words as keys; a key holds one or more word
// patterns ("bären|bär*": '*' stands for any run of letters), so that
// inflected and compound forms are found. A sentence scores, for the best
// window of nearby words, the share of keys it contains: a word written as
// in the idiom counts fully, a word found only through a wildcard counts
// kWildcardWeight, and keys met out of their order lose kOrderFactor. At
// least two keys (one for a single-key idiom) must be present.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sayseek {

struct IdiomHit {
    QString idiom;
    QString translation;
    int percentage = 0;
};

inline constexpr double kWildcardWeight = 0.85;
inline constexpr double kOrderFactor = 0.95;

class IdiomTable {
public:
    struct Entry {
        QString idiom;
        QString translation;
        std::vector<QStringList> keys; // lower-case patterns per key
    };

    // Reads a collection: one idiom a line, "idiom<TAB>translation<TAB>keys"
    // with the keys separated by blanks and a key's patterns by '|'; blank
    // lines and lines starting with '#' are skipped. A broken line makes the
    // whole text fail, with its line number in *error.
    static std::optional<IdiomTable> Parse(const QString& text, QString* error = nullptr);

    // The built-in collection of a language pair (translation direction), or
    // nullptr when the pair has none. *error says why when it is broken.
    static const IdiomTable* ForPair(int pair, QString* error = nullptr);
    // True when the pair has a built-in collection (broken or not).
    static bool HasCollection(int pair);

    // The idioms of sentence scoring at least threshold (1 to 100), best
    // first; ties keep the collection's order.
    QList<IdiomHit> Find(const QString& sentence, int threshold) const;
    // The idioms one of whose keys matches word, in the collection's order,
    // each with the share of its keys the word covers.
    QList<IdiomHit> FindWord(const QString& word) const;

    const std::vector<Entry>& Entries() const { return m_entries; }

    // Lower-case words of text: letters and digits, with an apostrophe
    // inside a word kept ("someone's").
    static QStringList Tokenize(const QString& text);
    // 1.0 when a pattern without '*' equals token, kWildcardWeight when a
    // pattern with '*' matches it, else 0.
    static double KeyWeight(const QStringList& key, const QString& token);

private:
    std::vector<Entry> m_entries;
};

} // namespace sayseek
