#pragma once
// Genders of nouns of a target language, read from an installed lexicon
// that has the language as its source (German headwords carry their gender
// there). A reading of another direction's lexicon often carries none: the
// curated everyday readings never do, and the source dictionary marks only
// some of its own. A missing lexicon answers 0 and leaves it to the ending.
#include "outside/relay32/lexicon.h"

#include <QString>
#include <memory>

namespace relay32 {

class NounGenders {
public:
    // The genders of a language ("de", "fr") from the lexicon folder, opened
    // once per process and folder.
    static const NounGenders& forLanguage(const QString& language);
    explicit NounGenders(std::shared_ptr<const Lexicon> lexicon) : m_lexicon(std::move(lexicon)) {}

    // lexfmt::Gender of a noun (1 m, 2 f, 3 n); 0 when unknown. A German
    // compound the lexicon lacks takes the gender of its longest known last
    // part ("Hauptbahnhof" as "Bahnhof").
    uint8_t gender(const QString& noun) const;

private:
    uint8_t headword(const QString& key) const;
    std::shared_ptr<const Lexicon> m_lexicon;
};

} // namespace relay32
