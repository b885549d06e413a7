#pragma once
// Pairs of neighbouring words of a language with how often the installed
// dictionaries' phrases use them together; built at build time by
// lark_collocation_build into "lark-coll-<language>.tsv" beside the
// lexicons. A missing table leaves the choice of readings to the other rules.
#include <QHash>
#include <QString>

namespace relay32 {

class Collocations {
public:
    // The table of a language from the lexicon folder, read once per process;
    // an empty table when there is none.
    static const Collocations& forLanguage(const QString& language);
    // Reads a table file; false (and an empty table) when it cannot be read.
    bool load(const QString& path);

    bool empty() const { return m_pairs.isEmpty(); }
    // How often first and second stand together (0 when never).
    int count(const QString& first, const QString& second) const;
    // Evidence for reading in its place: pairs with the last word of left
    // and the first word of right (readings of the neighbours).
    int score(const QString& left, const QString& reading, const QString& right) const;

private:
    QHash<QString, int> m_pairs; // "first\tsecond" -> count
};

} // namespace relay32
