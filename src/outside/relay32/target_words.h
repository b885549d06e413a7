#pragma once
// What a target language's own dictionary says of its words, read from an
// installed lexicon that has the language as its source: the gender of a
// noun (German headwords carry it there) and whether a word is an
// adjective. A reading of another direction's lexicon often carries no
// gender: the curated everyday readings never do, and the source dictionary
// marks only some of its own. A missing lexicon answers 0 (or false) and
// leaves it to the other rules.
#include "outside/relay32/lexicon.h"

#include <QString>
#include <memory>

namespace relay32 {

class TargetWords {
public:
    // The genders of a language ("de", "fr") from the lexicon folder, opened
    // once per process and folder.
    static const TargetWords& forLanguage(const QString& language);
    explicit TargetWords(std::shared_ptr<const Lexicon> lexicon) : m_lexicon(std::move(lexicon)) {}

    // lexfmt::Gender of a noun (1 m, 2 f, 3 n); 0 when unknown. A German
    // compound the lexicon lacks takes the gender of its longest known last
    // part ("Hauptbahnhof" as "Bahnhof").
    uint8_t gender(const QString& noun) const;
    // Whether the dictionary lists the word (in small letters) as an
    // adjective: "trocken", not "aufwärmen".
    bool adjective(const QString& word) const;

private:
    uint8_t headword(const QString& key) const;
    std::shared_ptr<const Lexicon> m_lexicon;
};

} // namespace relay32
