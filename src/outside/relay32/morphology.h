#pragma once
// Base-form guesses per source language: irregular forms from a short table,
// then suffix rules. The engine tries the candidates in order against its
// lexicon; the first known one wins.
#include <QString>
#include <QStringList>

namespace relay32 {

// Candidates for a lower-case word form, best guess first, without the form
// itself.
QStringList LemmaCandidates(const QString& language, const QString& form);

// The base form of an irregular word form ("hat" -> "haben", "is" -> "be",
// "des" -> "der"); empty when the form is not in the language's table. verb
// tells whether the base form is a verb.
QString IrregularLemma(const QString& language, const QString& form, bool* verb);

// The full form of a French elided word ("l'" -> "le"); empty when none.
QString ExpandElision(const QString& language, const QString& elided);

} // namespace relay32
