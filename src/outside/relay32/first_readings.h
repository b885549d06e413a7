#pragma once
// Curated first readings of the closed-class and most frequent words of a
// source language, per direction. Dictionaries list the readings of such
// words in no useful order ("hat" -> "entertain" before "has"), and these
// words make up half of every sentence, so their everyday reading is fixed
// here. The engine still offers the lexicon's readings as alternatives.
#include <QHash>
#include <QString>

namespace relay32 {

struct FirstReading {
    QString text;         // the reading to put first; empty when none is curated
    bool article = false; // only when a word follows (an article, not a pronoun)
    bool verb = false;    // the reading of the verb the form belongs to:
    QString infinitive;   // that verb
};

// The curated reading of a word form as written (the capital matters for
// German "Sie" and "Ihr"), or of a two-word phrase ("noch nicht") given as
// "first second" in small letters. exactCase: the form is not tried in small
// letters (a German capital inside a sentence marks a noun: "Morgen" is no
// "morgen").
FirstReading CuratedReading(const QString& source, const QString& target, const QString& form,
                            bool exactCase = false);

// The everyday verb reading of a base form where the sentence asks for a
// verb ("work" -> "arbeiten", not "Arbeit"); empty when none is curated.
QString CuratedVerbReading(const QString& source, const QString& target, const QString& base);

// The reading of a form (in small letters) standing as a predicate after
// "sein" where the dictionary first reads it as another word ("weiß" is a
// colour there, not "wissen"); empty when none is curated.
QString CuratedPredicateReading(const QString& source, const QString& target, const QString& lower);

// The set formulas of letters, whole sentences in small letters with single
// blanks and without their last punctuation ("madame, monsieur"), and the
// target language's formula for each.
const QHash<QString, QString>& CuratedLetterFormulas(const QString& source, const QString& target);

// True when a curated two-word phrase starts with this lower-case word.
bool StartsCuratedPhrase(const QString& source, const QString& target, const QString& lower);

} // namespace relay32
