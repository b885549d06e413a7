#pragma once
// The phrase library: fixed phrases and whole sentences a translator meets
// again and again (letter formulas, manual instructions), each with its
// translation, per translation direction. A sentence found here is taken as
// it stands and is not sent to the engine.
//
// The phrases live in one SQLite database of the user's. The phrases the
// program brings come from its phrase tables (one per language pair, lines
// of "source TAB translation") and are refreshed whenever the tables change;
// the user's own phrases stand beside them and win over them. The user adds
// phrases through LCAddUserPhrase or by putting a table of the same form,
// named after the pair ("de-en.tsv"), into the user phrase folder; it is
// read in at every LCInit.
#include <QString>

namespace locutions {

// The database file; empty: "Larkspire/locutions.sqlite" in the user's
// data folder. Closes an open database.
void SetDatabasePath(const QString& path);
QString DatabasePath();
// The folder of the user's own phrase tables ("Larkspire/phrases" in the
// user's data folder).
QString UserPhraseFolder();

// Prepares the library for a direction (0 to 7): opens the database, brings
// the program's phrases of the pair up to date and reads the user's table.
// 0; -1 for a direction that does not exist; -2 when the database cannot be
// opened or written (look-ups then find nothing).
int LCInit(int direction);
// The direction of the last successful LCInit, or -1.
int LCDirection();

// Looks a sentence up in the current direction: 0 when it was found and its
// translation (at most capacity - 1 characters) is in result; 1 when it is
// not there, -1 without an initialised direction. Case, and runs of blanks
// inside the sentence, do not count; punctuation does.
int LCLookup(const QString& sentence, QString* result, int capacity);

// The user's own phrase for a direction (replacing an earlier one with the
// same source): 0; -1 for an empty source or translation or a bad
// direction; -2 when the database cannot be written.
int LCAddUserPhrase(int direction, const QString& source, const QString& translation);
// Removes the user's phrase: 0 when one was removed, 1 when there was none.
int LCRemoveUserPhrase(int direction, const QString& source);
// Number of phrases of a direction (program's and user's).
int LCCount(int direction);

// Closes the database.
void LCExit();

// The form a sentence is compared in.
QString LookupKey(const QString& sentence);

} // namespace locutions
