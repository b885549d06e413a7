#include "outside/relay32/segmenter.h"

#include "outside/relay32/data_tables.h"

#include <QHash>
#include <QSet>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace relay32 {
namespace {

// Abbreviations that do not end a sentence, with their full stop.
const QSet<QString>& abbreviations(const QString& language) {
    static const QHash<QString, const QSet<QString>*> all = [] {
        QHash<QString, const QSet<QString>*> out;
        for (const char* l : {"de", "en", "fr", "it", "es", "nl"})
            out.insert(QString::fromLatin1(l), &RuleWords(l, "abbreviations"));
        return out;
    }();
    static const QSet<QString> none;
    return *all.value(language, &none);
}

const QSet<QString>& months(const QString& language) {
    static const QSet<QString>& de = RuleWords("de", "month-names");
    static const QSet<QString> none;
    return language == u"de" ? de : none;
}

// One sentence iterator per language and thread: creating one is costly.
icu::BreakIterator* iteratorFor(const QString& language) {
    thread_local std::map<QString, std::unique_ptr<icu::BreakIterator>> cache;
    auto& slot = cache[language];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::BreakIterator::createSentenceInstance(
            icu::Locale(language.toLatin1().constData()), status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

bool isBlank(QChar c) {
    return c.isSpace();
}

// Should the candidate break at b (text before it ends a sentence) be kept?
bool keepBreak(const QString& language, const QString& text, int sentenceStart, int b,
               bool lineBreakEnds) {
    int p = b - 1;
    bool lineBreak = false;
    while (p >= sentenceStart && isBlank(text.at(p))) {
        if (text.at(p) == u'\n' || text.at(p) == u'\r')
            lineBreak = true;
        --p;
    }
    if (p < sentenceStart)
        return true;
    if (lineBreak && lineBreakEnds)
        return true;
    if (text.at(p) != u'.')
        return true;
    int q = p;
    while (q > sentenceStart && !isBlank(text.at(q - 1)))
        --q;
    QString token = text.mid(q, p - q + 1);
    while (!token.isEmpty() &&
           (token.at(0) == u'(' || token.at(0) == u'"' || token.at(0) == u'\'' ||
            token.at(0) == u'\u201e' || token.at(0) == u'\u201c'))
        token.remove(0, 1);
    // Abbreviations, and the marker that opens text exempt from translation.
    if (abbreviations(language).contains(token) || token == u":t.")
        return false;
    const QString stem = token.chopped(1);
    // Initials and the parts of "z. B." or "e. g.": one letter and a stop.
    if (stem.size() == 1 && stem.at(0).isLetter())
        return false;
    bool digits = !stem.isEmpty();
    for (QChar c : stem)
        digits = digits && c.isDigit();
    if (digits && stem.size() <= 3) {
        // A list number at the start of its sentence: "1. Das Angebot ...".
        bool first = true;
        for (int i = sentenceStart; i < q; ++i)
            first = first && isBlank(text.at(i));
        if (first)
            return false;
        // An ordinal date or an ordinal before a lower-case word: "3. März".
        int n = b;
        while (n < text.size() && isBlank(text.at(n)))
            ++n;
        int e = n;
        while (e < text.size() && text.at(e).isLetter())
            ++e;
        const QString next = text.mid(n, e - n);
        if (months(language).contains(next) || (!next.isEmpty() && next.at(0).isLower()))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::pair<int, int>> SplitSentences(const QString& language, const QString& text,
                                                bool lineBreakEnds) {
    std::vector<std::pair<int, int>> out;
    const int n = int(text.size());
    if (n == 0)
        return out;
    // Without line-break ends a single line break is a blank; an empty line
    // still ends a paragraph. Same length, so offsets stay valid.
    QString work = text;
    if (!lineBreakEnds) {
        for (int i = 0; i < n; ++i) {
            if (work.at(i) != u'\n' && work.at(i) != u'\r')
                continue;
            int j = i + 1;
            while (j < n && (work.at(j) == u' ' || work.at(j) == u'\t' || work.at(j) == u'\r'))
                ++j;
            const bool emptyLineFollows = j < n && work.at(j) == u'\n' && work.at(i) == u'\n';
            int k = i - 1;
            while (k >= 0 && (work.at(k) == u' ' || work.at(k) == u'\t' || work.at(k) == u'\r'))
                --k;
            const bool emptyLineBefore = k >= 0 && work.at(k) == u'\n';
            if (!emptyLineFollows && !emptyLineBefore)
                work[i] = u' ';
        }
    }
    icu::BreakIterator* bi = iteratorFor(language);
    std::vector<int> breaks;
    if (bi) {
        icu::UnicodeString us(false, reinterpret_cast<const UChar*>(work.utf16()), n);
        bi->setText(us);
        for (int32_t b = bi->next(); b != icu::BreakIterator::DONE; b = bi->next())
            if (b > 0 && b < n)
                breaks.push_back(b);
        bi->setText(icu::UnicodeString()); // drop the alias before work goes
    }
    int start = 0;
    for (int b : breaks) {
        if (keepBreak(language, work, start, b, lineBreakEnds)) {
            out.emplace_back(start, b);
            start = b;
        }
    }
    out.emplace_back(start, n);
    // A stretch of blanks alone (an empty line) belongs to the sentence before it.
    std::vector<std::pair<int, int>> merged;
    for (const auto& [s, e] : out) {
        bool blank = true;
        for (int i = s; i < e && blank; ++i)
            blank = isBlank(text.at(i));
        if (blank && !merged.empty())
            merged.back().second = e;
        else
            merged.emplace_back(s, e);
    }
    return merged;
}

void SentenceAt(const QString& language, const QString& text, int cursor, bool lineBreakEnds,
                int* lb, int* rb) {
    const int n = int(text.size());
    int l = 0, r = n;
    if (n > 0) {
        const int c = std::clamp(cursor, 0, n - 1);
        for (const auto& [s, e] : SplitSentences(language, text, lineBreakEnds))
            if (c >= s && c < e) {
                l = s;
                r = e;
                break;
            }
    }
    if (lb)
        *lb = l;
    if (rb)
        *rb = r;
}

} // namespace relay32
