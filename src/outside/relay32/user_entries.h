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

// Holds a user lexicon of one direction and makes the next one from it when a
// few keys changed: the untouched entries are copied as they are (a few
// memory copies), only the changed keys' readings are built. The lexicons it
// hands out never change, so a translator in the middle of a sentence keeps
// the one it had. Not thread-safe: its owner serialises the calls.
class UserLexiconBuilder {
public:
    UserLexiconBuilder(QString source, QString target);
    // Builds the lexicon of words whole.
    std::shared_ptr<const Lexicon> Build(const std::vector<UserWord>& words);
    // The lexicon as it is, with every reading of the keys (as written, any
    // case) replaced by those of words, in their order. Words whose key is not
    // among keys are left out; a key without words leaves the lexicon.
    std::shared_ptr<const Lexicon> Change(const std::vector<QString>& keys,
                                          const std::vector<UserWord>& words);
    // The last lexicon built, null when it has no entries.
    std::shared_ptr<const Lexicon> Current() const { return m_lexicon; }

private:
    // A lexicon with room for the given numbers of entries, readings and
    // bytes of text, its header written; the caller fills the rest.
    std::shared_ptr<Lexicon> Allocate(uint32_t entries, uint32_t senses, uint32_t strings,
                                      uint16_t maxWords) const;
    // The lexicon again without the readings and texts no entry uses.
    std::shared_ptr<const Lexicon> Compact(const Lexicon& lex) const;

    QString m_source, m_target;
    std::shared_ptr<const Lexicon> m_lexicon;
    // Bytes of readings and texts the entries no longer use: once they are as
    // many as the used ones, the next change leaves them out.
    size_t m_unused = 0;
};

} // namespace relay32
