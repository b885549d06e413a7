#pragma once
// How the sentence archive compares sentences. A sentence becomes a list of
// tokens (words, numbers, punctuation, inline tags); two sentences score
// 0 to 100 by a weighted edit distance over their tokens. Case and runs of
// blanks are normalised away, and numbers and tags are tokens of their own
// that cost less when they differ, the way translators expect: "3 files" and
// "4 files" are near, a changed word costs a whole word.
#include <QString>
#include <QStringList>
#include <vector>

namespace recallpane {

struct Token {
    enum Kind { Word, Number, Punct, Tag };
    Kind kind = Word;
    QString text; // case-folded for words
};

std::vector<Token> Tokenize(const QString& text);

// The words of a text as the index keeps them: case-folded, each once, in
// their order.
QStringList IndexWords(const QString& text);

// The terms the index keeps of a text: its words and its pairs of
// neighbouring words ("der_hund"), each once. Pairs tell sentences apart
// that share most of their words.
QStringList IndexTerms(const QString& text);
// The number of word tokens of a text.
int WordCount(const QString& text);

// A text with case and blanks normalised: equal for texts that differ only
// there (the archive's exact-match key).
QString NormalizedKey(const QString& text);

// 100 only for equal texts; 99 for texts that differ only in case, blanks
// or tag spelling; below that by the share of changed tokens.
int MatchScore(const QString& a, const QString& b);
int MatchScore(const QString& a, const std::vector<Token>& ta, const QString& b,
               const std::vector<Token>& tb);

} // namespace recallpane
