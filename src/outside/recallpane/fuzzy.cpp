/*
 * Splits text into typed tokens and derives index terms, lookup keys and similarity scores from
 * them. Everything goes through Tokenize, so a change to its rules shifts words, keys and scores
 * together, and keys or terms stored earlier may no longer agree with new ones. MatchScore
 * compares two token lists, with Weight pricing an added or missing token and SubstituteCost a
 * replaced one.
 */
#include "outside/recallpane/fuzzy.h"

#include <algorithm>
#include <cmath>

namespace recallpane {

namespace {

// Needs a valid index i, and sets end, one past the tag, only when it returns true. For "{12}" at
// 0 the digits run from 1 to 3, the brace is at 3 and end becomes 4.
bool IsTagStart(const QString& text, qsizetype i, qsizetype* end) {
    const QChar c = text[i];
    if (c == u'<') {
        // <b>, </b>, <ph x="1"/>: a letter or '/' must follow
        if (i + 1 >= text.size() || !(text[i + 1].isLetter() || text[i + 1] == u'/'))
            return false;
        const qsizetype close = text.indexOf(u'>', i + 1);
        // The limit keeps a stray opening bracket from swallowing a long stretch of text as one
        // tag.
        if (close < 0 || close - i > 200)
            return false;
        *end = close + 1;
        return true;
    }
    if (c == u'{') {
        // {1}, {/1}: numbered placeholders
        qsizetype j = i + 1;
        if (j < text.size() && text[j] == u'/')
            ++j;
        const qsizetype digits = j;
        while (j < text.size() && text[j].isDigit())
            ++j;
        if (j == digits || j >= text.size() || text[j] != u'}')
            return false;
        *end = j + 1;
        return true;
    }
    return false;
}

double Weight(const Token& t) {
    switch (t.kind) {
    case Token::Word:
    case Token::Number:
        return 1.0;
    case Token::Punct:
        return 0.5;
    case Token::Tag:
        return 0.5;
    }
    return 1.0;
}

// Replacing a number by another costs 0.5, against 2.0 for removing one and adding the other.
// Tokens of different kinds cost the heavier weight of the two.
double SubstituteCost(const Token& a, const Token& b) {
    if (a.kind == b.kind && a.text == b.text)
        return 0.0;
    if (a.kind != b.kind)
        return std::max(Weight(a), Weight(b));
    switch (a.kind) {
    case Token::Word:
        return 1.0;
    case Token::Number:
        return 0.5; // another number in the same place
    case Token::Punct:
        return 0.5;
    case Token::Tag:
        return 0.25; // another tag in the same place
    }
    return 1.0;
}

} // namespace

std::vector<Token> Tokenize(const QString& text) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        // Tags are tried first, since their opening character would otherwise become punctuation.
        // Digits come before words because isLetterOrNumber() accepts them too: "3rd" gives the
        // number 3 and the word "rd".
        if (IsTagStart(text, i, &end)) {
            QString tag = text.mid(i, end - i);
            // Makes tags that differ only in spaces or case compare equal.
            tag.remove(u' ');
            tokens.push_back({Token::Tag, tag.toCaseFolded()});
            i = end;
        } else if (c.isDigit()) {
            qsizetype j = i + 1;
            // A point or comma belongs to the number only when a digit follows: "1,234.5" is one
            // token, while "3." is a number and a punctuation mark.
            while (j < n && (text[j].isDigit() || ((text[j] == u'.' || text[j] == u',') &&
                                                   j + 1 < n && text[j + 1].isDigit())))
                ++j;
            tokens.push_back({Token::Number, text.mid(i, j - i)});
            i = j;
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype j = i + 1;
            // Hyphens and apostrophes join a word only before a letter, so "don't" stays whole and
            // a trailing hyphen is split off.
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j].isMark() ||
                             (text[j] == u'-' && j + 1 < n && text[j + 1].isLetter()) ||
                             (text[j] == u'\'' && j + 1 < n && text[j + 1].isLetter())))
                ++j;
            tokens.push_back({Token::Word, text.mid(i, j - i).toCaseFolded()});
            i = j;
        } else {
            // A character stored as a surrogate pair is taken as two units, so the token does not
            // hold half of it.
            const qsizetype len = c.isHighSurrogate() && i + 1 < n ? 2 : 1;
            tokens.push_back({Token::Punct, text.mid(i, len)});
            i += len;
        }
    }
    return tokens;
}

QStringList IndexWords(const QString& text) {
    QStringList words;
    for (const Token& t : Tokenize(text))
        if (t.kind == Token::Word && !words.contains(t.text))
            words.append(t.text);
    return words;
}

// "Der Hund der" gives der, hund, der_hund, hund_der. Numbers, punctuation and tags are skipped
// without breaking the chain, so "page 3 of" yields page_of.
QStringList IndexTerms(const QString& text) {
    QStringList terms;
    QString previous;
    for (const Token& t : Tokenize(text)) {
        if (t.kind != Token::Word)
            continue;
        if (!terms.contains(t.text))
            terms.append(t.text);
        if (!previous.isEmpty()) {
            const QString pair = previous + u'_' + t.text;
            if (!terms.contains(pair))
                terms.append(pair);
        }
        previous = t.text;
    }
    return terms;
}

int WordCount(const QString& text) {
    int n = 0;
    for (const Token& t : Tokenize(text))
        n += t.kind == Token::Word;
    return n;
}

// Tokens are joined by one space, so "Hello,World" and "hello , world" share the key "hello ,
// world".
QString NormalizedKey(const QString& text) {
    QString key;
    for (const Token& t : Tokenize(text)) {
        if (!key.isEmpty())
            key.append(u' ');
        key.append(t.text);
    }
    return key;
}

// The token lists must come from Tokenize on the same texts. "3 files" against "4 files" has
// weight 2 and distance 0.5, which gives 75.
int MatchScore(const QString& a, const std::vector<Token>& ta, const QString& b,
               const std::vector<Token>& tb) {
    if (a == b)
        return a.isEmpty() ? 0 : 100;
    double wa = 0, wb = 0;
    for (const Token& t : ta)
        wa += Weight(t);
    for (const Token& t : tb)
        wb += Weight(t);
    const double total = std::max(wa, wb);
    // Two different texts made only of blanks have no tokens; returning here avoids a division by
    // zero.
    if (total <= 0)
        return 0;
    // Weighted Levenshtein distance over the tokens, two rows.
    const size_t m = tb.size();
    std::vector<double> prev(m + 1), cur(m + 1);
    prev[0] = 0;
    for (size_t j = 1; j <= m; ++j)
        prev[j] = prev[j - 1] + Weight(tb[j - 1]);
    for (size_t i = 1; i <= ta.size(); ++i) {
        cur[0] = prev[0] + Weight(ta[i - 1]);
        for (size_t j = 1; j <= m; ++j) {
            cur[j] = std::min({prev[j] + Weight(ta[i - 1]), cur[j - 1] + Weight(tb[j - 1]),
                               prev[j - 1] + SubstituteCost(ta[i - 1], tb[j - 1])});
        }
        std::swap(prev, cur);
    }
    // The swap leaves the last finished row in prev. If ta is empty, this is still the starting
    // row, and the score becomes 0.
    const double distance = prev[m];
    if (distance <= 0)
        return 99; // same tokens; case, blanks or tag spelling differ
    // The small addend offsets rounding before floor: a distance of 9 out of 10 would otherwise
    // give 9 instead of 10.
    const int score = int(std::floor(100.0 * (1.0 - distance / total) + 1e-9));
    // Capped at 98 because 99 and 100 are reserved for the cases above, however small the change
    // in a long text.
    return std::clamp(score, 0, 98);
}

// Tokenizes both texts on each call; the other overload lets a caller reuse tokens when comparing
// one text with many.
int MatchScore(const QString& a, const QString& b) {
    return MatchScore(a, Tokenize(a), b, Tokenize(b));
}

} // namespace recallpane
