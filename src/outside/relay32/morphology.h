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

// Whether a German finite verb form is the simple past of infinitive
// ("ging" of "gehen", "spielten" of "spielen", "kaufte" of "einkaufen" with
// its particle apart).
bool GermanSimplePast(const QString& form, const QString& infinitive);

// The full form of a French elided word ("l'" -> "le"); empty when none.
QString ExpandElision(const QString& language, const QString& elided);

} // namespace relay32

#include <functional>
#include <vector>

namespace relay32 {

struct Token;

// Prepares a tokenised sentence for translation from source into target:
// - names stay as written (the words after a title such as "Herr", "Mrs",
//   "Monsieur"; capitalised words beside a capitalised word the lexicon does
//   not know, "Hans Müller"; street names, "rue de la Paix", "Goethestraße");
// - unit symbols after a number or a degree sign stay ("40 °C", "5 kg");
// - a date follows the target's custom: "12. März" loses the period of the
//   ordinal outside German, "12 March" gains it in German;
// - the French "ne" of a negation is left out (its "pas" carries it).
// Kept words the engine would translate are marked exempt (the others stay
// unknown words, rendered as written and listed), left-out tokens marker.
// known(lower): the word counts as a word of the language (and not a name);
// found(lower): the engine would find a reading for it.
void PrepareTokens(std::vector<Token>& tokens, const QString& source, const QString& target,
                   const std::function<bool(const QString&)>& known,
                   const std::function<bool(const QString&)>& found);

// The target's name of a month of the source language (written as the form
// is, or in small letters for French); empty when form names no month.
QString MonthName(const QString& source, const QString& target, const QString& form);

} // namespace relay32
