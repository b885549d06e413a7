#pragma once
// The user's own dictionary entries, consulted before every other lexicon.
// The dispatcher does not keep them itself: whoever owns the user dictionary
// installs a source, which hands each translator its entries as a lexicon.
#include "outside/relay32/lexicon.h"

#include <QString>
#include <memory>
#include <vector>

namespace relay32 {

// One entry as the engine takes it: key in the direction's source language.
struct UserWord {
    QString key;         // as written; looked up in lower case
    QString reading;     // in the target language
    uint8_t pos = 0;     // lexfmt::Pos bit, 0 unknown
    uint8_t subject = 0; // subject-area number, 0 general
};

class UserEntrySource {
public:
    virtual ~UserEntrySource() = default;
    // The user's entries of direction, or null when there are none. Called
    // on a translator's worker thread before each sentence (and on other
    // threads): cheap when nothing changed since the last call.
    virtual std::shared_ptr<const Lexicon> UserLexicon(int direction) = 0;
};

// Installs the source every translator consults (null: none).
void SetUserEntrySource(std::shared_ptr<UserEntrySource> source);
std::shared_ptr<UserEntrySource> GetUserEntrySource();

// A lexicon in memory holding words; the readings of a key keep their order
// and the first is the one the engine uses.
std::shared_ptr<const Lexicon> MakeUserLexicon(const std::vector<UserWord>& words,
                                               const QString& source, const QString& target);

} // namespace relay32
