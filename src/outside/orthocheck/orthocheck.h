#pragma once
// The spelling library: a suggestion for a word the translation engine did
// not know, with a score that says how far the suggestion lies from the
// word. It reads the hunspell dictionary of the language code it is given
// ("de_DE", "en_US", ...) the first time that code is asked for; a code
// without an installed dictionary gives no suggestions.
#include <QString>

namespace orthocheck {

// Ordinal 1 of the library. Returns 1 with *suggestion and *score set when
// there is a suggestion, else 0 (a correctly spelt word, no dictionary for
// the language, nothing close enough). The score is the number of single
// character edits between word and suggestion, so lower is better; *extra
// (may be null) receives the number of further suggestions.
int Suggest(const QString& word, QString* suggestion, const QString& languageCode, int* score,
            int* extra = nullptr);

// Whether a dictionary for the language code can be used.
bool HasDictionary(const QString& languageCode);

// The folder the dictionaries are read from; tests point it elsewhere.
// Changing it forgets the dictionaries loaded so far.
void SetDictionaryFolder(const QString& folder);
QString DictionaryFolder();

// Edits (insert, delete, replace one character) turning a into b.
int EditDistance(const QString& a, const QString& b);

} // namespace orthocheck
