#pragma once
// Target-language word forms the clause rules need: English third person
// singular, German present-tense persons and past participles, German
// article forms by gender and case. Readings come from dictionaries as
// base forms; these turn them into the form the sentence asks for.
#include <QString>
#include <QStringList>

namespace relay32 {

// English present tense after "he", "she", "it" or a singular noun: "send" ->
// "sends", "go on" -> "goes on", "have" -> "has". Readings that are already
// inflected or are modals stay as they are.
QString EnglishThirdSingular(const QString& reading);

// German grammatical person of a finite verb: 1, 2, 3 singular; 4, 5, 6
// plural (6 also the polite "Sie").
enum class Person { First = 1, Second, Third, FirstPlural, SecondPlural, ThirdPlural };

// The German present-tense form of an infinitive reading ("senden", Third ->
// "sendet"; "sein", First -> "bin"). A reading of several words inflects its
// first verb-like word ("zur Verfügung stellen" stays, "stellen zur
// Verfügung" is no reading). Readings that are no infinitive stay.
QString GermanPresent(const QString& infinitive, Person person);

// The German past participle of an infinitive reading ("senden" ->
// "gesendet", "anrufen" -> "angerufen", "bezahlen" -> "bezahlt"). The last
// word of a several-word reading is inflected; no infinitive stays.
QString GermanParticiple(const QString& infinitive);

// Infinitives a German present-tense form may belong to, best guess first
// ("fängt" -> "fangen", "sendet" -> "senden", "nimmt" -> "nehmen").
QStringList GermanInfinitives(const QString& form);

// English past participle of a base-form reading ("receive" -> "received",
// "send" -> "sent", "sign up" -> "signed up").
QString EnglishParticiple(const QString& reading);

// English simple past of a base-form reading ("drink" -> "drank", "play"
// -> "played", "look for" -> "looked for"); "be" stays (it needs the
// subject's number).
QString EnglishPast(const QString& reading);

// English plural of a noun reading ("day" -> "days", "company" ->
// "companies", "man" -> "men"); the last word of a phrase is inflected.
QString EnglishPlural(const QString& reading);

// German grammatical gender of a noun as far as its ending tells ('m', 'f',
// 'n'); 0 when the ending says nothing. Used when the lexicon gives none.
char GermanGenderByEnding(const QString& noun);

enum class Case { Nominative, Accusative, Dative, Genitive };

// The definite ("der") or indefinite ("ein") German article, or a word
// declined like it ("kein", "mein", "unser", "Ihr", "dieser"), put into
// gender g and case c, singular. article is given in any of its forms
// ("den", "einem"); the result keeps its capital. Unknown words stay.
QString GermanArticle(const QString& article, char gender, Case c);

// A German attributive adjective after the article form given ("der" or
// "ein" words, already declined), in gender g and case c: "neu" after
// "den" (masculine accusative) -> "neuen", after "ein" -> "neuer". A
// reading of several words stays; so does one that looks inflected
// already, unless `base` says the dictionary lists it as it stands
// ("trocken" -> "trockenen").
QString GermanAdjective(const QString& adjective, const QString& article, char gender, Case c,
                        bool base = false);

// The adjective with an ending ("en", "e", ...), as above: without `base` a
// reading that looks inflected stays; a base form loses the "e" it shares
// with the ending ("leise" -> "leisen") and that of "-el"/"-euer" ("dunkle").
QString GermanAdjectiveWithEnding(const QString& adjective, const QString& ending, bool base);

// The French or Spanish or Italian article of a gender ('m' or 'f'):
// "le"/"la", "un"/"une", "el"/"la", "il"/"la". Other words stay.
QString RomanceArticle(const QString& language, const QString& article, char gender);

} // namespace relay32
