// Build step: turns one dictionary (dictd index + dict or dict.dz, or a small
// tab-separated source) into the compact lexicon the engine maps into memory.
//
//   lark_lexicon_build --dictd <base path without .index> [--reverse <base>]
//                      [--genders <base>] [--words <hunspell .dic>] [--single-entries]
//                      --pair de-en <out>
//   lark_lexicon_build --tsv <file> --pair de-en <out>
//   either with [--trans <German-English word list>] (de-en and en-de only)
//
// --genders: a dictionary whose headwords are in the target language and
//   carry their gender; it gives the gender of readings the dictionary itself
//   leaves unmarked.
// --words: the target language's word list; a reading written without its
//   blanks ("carnedevaca") is split back into its words ("carne de vaca").
// --fill-from-reverse: words the dictionary lacks take their readings from
//   the reverse dictionary, where they are readings.
// --single-entries: each headword has one entry in this dictionary; a later
//   entry under the same headword is a phrase that lost all but its first
//   word ("a" for "a moment"), and is left out.
#include "outside/relay32/lexicon_format.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <hunspell/hunspell.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace fmt = relay32::lexfmt;

namespace {

struct SenseAgg {
    std::string text;
    int score = 0;
    int order = 0;
    uint8_t subject = 0;
    uint8_t flags = 0;
    uint8_t pos = 0;
    uint8_t gender = 0;
};

struct EntryAgg {
    uint8_t pos = 0;
    uint8_t flags = 0;
    uint8_t words = 1;
    uint8_t gender = 0;
    std::vector<SenseAgg> senses;
};

using Lexicon = std::map<std::string, EntryAgg>;
constexpr size_t kMaxSenses = 8;
constexpr int kMaxPhraseWords = 4;
constexpr int kSharedBonus = 3; // per further sense that gives the same reading

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "lark_lexicon_build: %s: %s\n", what, qPrintable(detail));
    std::exit(1);
}

QStringList markTokens(const QString& text) {
    static const QRegularExpression sep(QStringLiteral("[,;\\s]+"));
    return text.toLower().split(sep, Qt::SkipEmptyParts);
}

// Gender from the marks "<masc, n, sg>", "<n, fem>", "<neut>", "<pl>".
uint8_t genderFromTokens(const QString& text) {
    uint8_t g = 0;
    for (const QString& t : markTokens(text)) {
        if (t == u"masc" || t == u"m")
            g = fmt::GenderMasc;
        else if (t == u"fem" || t == u"f")
            g = fmt::GenderFem;
        else if (t == u"neut")
            g = fmt::GenderNeut;
        else if (t == u"pl" && !g)
            g = fmt::GenderPlural;
    }
    return g;
}

uint8_t posFromTokens(const QString& text) {
    uint8_t pos = 0;
    for (QString t :
         text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        t = t.toLower();
        if (t == u"n" || t == u"masc" || t == u"fem" || t == u"neut" || t == u"noun")
            pos |= fmt::PosNoun;
        else if (t == u"v" || t == u"vt" || t == u"vi" || t == u"vr" || t == u"verb")
            pos |= fmt::PosVerb;
        else if (t == u"adj")
            pos |= fmt::PosAdj;
        else if (t == u"adv")
            pos |= fmt::PosAdv;
        else if (t == u"art" || t == u"article" || t == u"det")
            pos |= fmt::PosArticle;
        else if (t == u"pron")
            pos |= fmt::PosPronoun;
        else if (t == u"prep" || t == u"prp" || t == u"conj" || t == u"part" || t == u"interj")
            pos |= fmt::PosFunction;
        else if (t == u"num")
            pos |= fmt::PosNumber;
    }
    return pos;
}

// Subject areas 1..11 (econ, banking, ins, tech, computer, mot, scie, med,
// jur, sport, cooking) from the domain labels the dictionaries use.
uint8_t subjectFromLabel(const QString& label) {
    static const std::vector<std::pair<const char*, uint8_t>> map = {
        {"econ", 1},   {"comm", 1},  {"fin", 2},    {"bank", 2},   {"insur", 3}, {"techn", 4},
        {"tech", 4},   {"mach", 4},  {"electr", 4}, {"constr", 4}, {"comp", 5},  {"it", 5},
        {"telco", 5},  {"auto", 6},  {"mot", 6},    {"sci", 7},    {"phys", 7},  {"chem", 7},
        {"biol", 7},   {"math", 7},  {"med", 8},    {"pharm", 8},  {"jur", 9},   {"law", 9},
        {"sport", 10}, {"cook", 11}, {"gastr", 11}, {"culin", 11},
    };
    const QString l = label.toLower();
    for (const auto& [key, subject] : map)
        if (l == QLatin1String(key) || l == QLatin1String(key) + u'.')
            return subject;
    return 0;
}

// Readings a customer's text must not get unasked: kept only for headwords
// that have no other reading.
bool isVulgarLabel(const QString& label) {
    static const QStringList marks = {QStringLiteral("vulg."),   QStringLiteral("vulgar"),
                                      QStringLiteral("slang"),   QStringLiteral("derb"),
                                      QStringLiteral("obscene"), QStringLiteral("Southern slang")};
    return marks.contains(label, Qt::CaseInsensitive);
}

// Placeholders of dictionary phrases ("etw. beantworten", "answer sth.",
// "s'occuper de qn"): they stand for the object and are no words of a
// translation.
bool isSlot(const QString& token) {
    static const QSet<QString> placeholders = {
        "etw.",  "etw",  "jdn.",  "jdm.", "jds.", "jmd.", "jmdn.", "jmdm.",
        "jmds.", "sth.", "sb.",   "sth",  "sb",   "sby.", "sb.'s", "sth.'s",
        "sb's",  "qn",   "qn.",   "qc",   "qc.",  "qch",  "qch.",  "qqn",
        "qqn.",  "qqch", "qqch.", "qd",   "qd.",  "qlcu", "qlco",  "quelqu'un"};
    return placeholders.contains(token.toLower());
}

bool germanTarget = false; // German writes nouns with a capital
bool germanSource = false;
QString sourceLanguage;

// A phrase without its placeholders. German puts the verb last ("sich bei
// jdm. für etw. bedanken" is "sich bedanken"), the other languages first
// ("thank sb. for sth." is "thank"): what stands between the placeholders is
// part of the pattern and goes with them. A German reflexive pronoun stays
// unless reflexive is false. pattern: set when something was cut.
QString withoutSlots(const QString& text, bool german, bool keepReflexive, bool* pattern) {
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    int first = -1, last = -1;
    for (int i = 0; i < words.size(); ++i)
        if (isSlot(words[i])) {
            last = i;
            if (first < 0)
                first = i;
        }
    if (pattern)
        *pattern = first >= 0;
    if (first < 0)
        return words.join(u' ');
    const bool reflexive = german && words.front() == u"sich";
    QStringList kept = german ? words.mid(last + 1) : words.mid(0, first);
    if (kept.isEmpty())
        kept = german ? words.mid(0, first) : words.mid(last + 1);
    if (reflexive && keepReflexive && !kept.isEmpty() && kept.front() != u"sich")
        kept.prepend(QStringLiteral("sich"));
    return kept.join(u' ');
}

// The headword a text can match: placeholders and the reflexive pronoun go
// ("etw. beantworten", "sich freuen", "se réjouir", "thank sb. for sth." are
// found as "beantworten", "freuen", "réjouir", "thank").
QString matchableHeadword(const QString& headword, bool* pattern = nullptr) {
    QString h = withoutSlots(headword.simplified(), germanSource, false, pattern);
    QStringList words = h.split(u' ', Qt::SkipEmptyParts);
    auto reflexive = [](const QString& w) {
        return (germanSource && w == u"sich") ||
               (sourceLanguage == u"fr" && (w == u"se" || w == u"s'"));
    };
    while (words.size() > 1 && reflexive(words.front()))
        words.removeFirst();
    if (sourceLanguage == u"fr" && !words.isEmpty() &&
        (words.front().startsWith(QLatin1String("s'")) ||
         words.front().startsWith(QStringLiteral("s\u2019"))) &&
        words.front().size() > 2)
        words.front() = words.front().mid(2);
    return words.join(u' ');
}

bool isRegisterLabel(const QString& label) {
    static const QStringList marks = {
        QStringLiteral("poet."),   QStringLiteral("archaic"),     QStringLiteral("obs."),
        QStringLiteral("coll."),   QStringLiteral("slang"),       QStringLiteral("ugs."),
        QStringLiteral("geh."),    QStringLiteral("veraltet"),    QStringLiteral("vulg."),
        QStringLiteral("humor."),  QStringLiteral("dated"),       QStringLiteral("rare"),
        QStringLiteral("selten"),  QStringLiteral("pej."),        QStringLiteral("übtr."),
        QStringLiteral("fig."),    QStringLiteral("dialect"),     QStringLiteral("Dialekt"),
        QStringLiteral("Sü."),     QStringLiteral("Ös."),         QStringLiteral("Schw."),
        QStringLiteral("euphem."), QStringLiteral("altertümlich")};
    return marks.contains(label, Qt::CaseInsensitive);
}

// The headword as a look-up key: lower case, single blanks.
QString makeKey(const QString& headword) {
    return headword.simplified().toLower();
}

bool cleanHeadword(const QString& hw) {
    if (hw.isEmpty() || hw.size() > 64)
        return false;
    for (QChar c : hw)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'\'' || c == u'.'))
            return false;
    if (hw.startsWith(u'-') || hw.endsWith(u'-'))
        return false;
    // "das Haus", "the house": the engine translates the article itself, and
    // such entries are mostly idioms that would swallow plain phrases.
    static const QStringList articles = {"der", "die", "das", "den", "dem", "des", "ein", "eine",
                                         "the", "a",   "an",  "le",  "la",  "les", "un",  "une",
                                         "il",  "lo",  "el",  "los", "las", "de",  "het", "een"};
    if (hw.contains(u' ') && articles.contains(hw.section(u' ', 0, 0).toLower()))
        return false;
    return hw.count(u' ') < kMaxPhraseWords;
}

struct SenseIn {
    uint8_t pos = 0;      // of the reading
    uint8_t gender = 0;   // of the reading
    uint8_t entryPos = 0; // of the headword
    uint8_t entryGender = 0;
};

void addSense(Lexicon& lex, const QString& headword, const SenseIn& in, const QString& text,
              int score, uint8_t subject, uint8_t flags, int& order) {
    if (!cleanHeadword(headword))
        return;
    const QString t = withoutSlots(text.simplified(), germanTarget, true, nullptr);
    if (t.isEmpty() || t.size() > 60 || t.endsWith(u'-') || t.startsWith(u'-') ||
        t.contains(u'\u2026') || t.contains(QLatin1String("...")) || t.contains(u'{') ||
        t.contains(u'}') || t.contains(u'|') || t.contains(u'/'))
        return;
    const std::string key = makeKey(headword).toStdString();
    EntryAgg& e = lex[key];
    e.pos |= in.entryPos | in.pos;
    e.flags |= headword.at(0).isUpper() ? fmt::EntryCapitalised : fmt::EntryLowercase;
    e.words = static_cast<uint8_t>(headword.simplified().count(u' ') + 1);
    if (!e.gender)
        e.gender = in.entryGender;
    const std::string s = t.toStdString();
    for (SenseAgg& old : e.senses)
        if (old.text == s) {
            // A reading that several senses of the headword share is its
            // general one; a reading of one narrow sense is not.
            const int best = std::max(old.score, score);
            // Vulgar only where every sense that gives it is.
            const uint8_t vulgar = old.flags & flags & fmt::SenseVulgar;
            if (score > old.score) {
                old.subject = subject;
                old.flags = flags;
            }
            old.flags = uint8_t((old.flags & ~fmt::SenseVulgar) | vulgar);
            old.pos |= in.pos;
            if (!old.gender)
                old.gender = in.gender;
            old.score = best + kSharedBonus;
            return;
        }
    e.senses.push_back({s, score, order++, subject, flags, in.pos, in.gender});
}

// Items of a translation line: split at commas and semicolons that stand
// outside brackets ("more <adj, adv>, yet" is two items).
QStringList splitItems(const QString& line) {
    QStringList items;
    QString cur;
    int depth = 0;
    for (QChar c : line) {
        if (c == u'<' || c == u'[' || c == u'(')
            ++depth;
        else if ((c == u'>' || c == u']' || c == u')') && depth > 0)
            --depth;
        if ((c == u',' || c == u';') && depth == 0) {
            items << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    items << cur;
    return items;
}

// --single-entries: the headwords seen so far as written, and the keys that
// so far hold only a capitalised headword's readings ("The" of "The Hague").
bool singleEntries = false;
QSet<QString> seenHeadwords;
QSet<QString> capitalOnlyKeys;
Lexicon* currentLexicon = nullptr;

// Whether an entry counts. In a dictionary of single entries, a second entry
// under one headword is a phrase cut to its first word, and a capitalised
// headword ("The", of "The Hague") gives way to the small one ("the").
bool admitEntry(const QString& written, const QString& headword) {
    if (!singleEntries || !currentLexicon)
        return true;
    if (seenHeadwords.contains(written))
        return false;
    seenHeadwords.insert(written);
    const QString key = headword.toLower();
    const bool capital = written.at(0).isUpper();
    const auto it = currentLexicon->find(key.toStdString());
    if (it == currentLexicon->end()) {
        if (capital)
            capitalOnlyKeys.insert(key);
        return true;
    }
    if (capital)
        return false;
    if (capitalOnlyKeys.remove(key))
        currentLexicon->erase(it);
    return true;
}

// --words: the target language's spelling dictionary, for readings written
// without their blanks.
Hunhandle* targetSpeller = nullptr;

bool isTargetWord(const QString& w) {
    return targetSpeller && Hunspell_spell(targetSpeller, w.toUtf8().constData()) != 0;
}

// Words that glue such readings together; a split needs one of them, so that
// an ordinary word the list lacks ("compras") is never cut into pieces.
bool isJoiningWord(const QString& w) {
    static const QSet<QString> joins = {
        "de",  "del", "la",  "el", "los", "las",  "un",  "una", "al",  "a",   "y",   "en",
        "por", "con", "lo",  "di", "da",  "il",   "lo",  "le",  "gli", "i",   "e",   "della",
        "del", "dei", "uno", "du", "des", "les",  "une", "au",  "aux", "et",  "à",   "van",
        "het", "een", "en",  "op", "te",  "voor", "met", "of",  "o",   "per", "que", "se"};
    return joins.contains(w);
}

// "carnedevaca" -> "carne de vaca", "LaHaya" -> "La Haya": the fewest known
// words that make up the reading, one of them a joining word; the reading
// itself when it is a known word or no such split exists.
QString unglued(const QString& reading) {
    if (!targetSpeller || reading.contains(u' ') || reading.size() < 5)
        return reading;
    const QString lower = reading.toLower();
    bool innerCapital = false;
    for (qsizetype i = 1; i < reading.size(); ++i)
        innerCapital = innerCapital || (reading.at(i).isUpper() && reading.at(i - 1).isLower());
    if (innerCapital) {
        // Names keep their capitals: "LosPaísesBajos" -> "Los Países Bajos".
        QString out;
        for (qsizetype i = 0; i < reading.size(); ++i) {
            if (i > 0 && reading.at(i).isUpper() && reading.at(i - 1).isLower())
                out += u' ';
            out += reading.at(i);
        }
        return out;
    }
    if (isTargetWord(reading) || isTargetWord(lower))
        return reading;
    const int n = int(lower.size());
    // best[i]: fewest words for lower[0, i); from[i]: where the last begins.
    std::vector<int> best(size_t(n) + 1, 1 << 20), from(size_t(n) + 1, -1);
    std::vector<bool> joined(size_t(n) + 1, false);
    best[0] = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 0; j < i; ++j) {
            if (best[size_t(j)] >= (1 << 20))
                continue;
            const QString w = lower.mid(j, i - j);
            const bool join = isJoiningWord(w);
            if (!(join || (w.size() >= 3 && isTargetWord(w))))
                continue;
            const bool withJoin = joined[size_t(j)] || join;
            const int cost = best[size_t(j)] + 1;
            if (cost < best[size_t(i)] ||
                (cost == best[size_t(i)] && withJoin && !joined[size_t(i)])) {
                best[size_t(i)] = cost;
                from[size_t(i)] = j;
                joined[size_t(i)] = withJoin;
            }
        }
    if (best[size_t(n)] < 2 || best[size_t(n)] >= (1 << 20) ||
        (!joined[size_t(n)] && !innerCapital))
        return reading;
    QStringList words;
    for (int i = n; i > 0; i = from[size_t(i)])
        words.prepend(reading.mid(from[size_t(i)], i - from[size_t(i)]));
    return words.join(u' ');
}

void openSpeller(const QString& dic) {
    const QString aff = dic.left(dic.size() - 4) + QStringLiteral(".aff");
    if (!dic.endsWith(QLatin1String(".dic")) || !QFile::exists(dic) || !QFile::exists(aff))
        fail("cannot read the word list (need <name>.dic beside <name>.aff)", dic);
    targetSpeller =
        Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    if (!targetSpeller)
        fail("cannot read the word list", dic);
}

// --genders: headword -> gender of a dictionary in the target language.
QHash<QString, uint8_t> targetGenders;

void readGenders(const QString& base);

// One dictd entry: headword line, translation lines, then notes, examples
// and cross references (indented) or definitions (not indented).
void parseEntry(Lexicon& lex, const QString& text, int& order) {
    static const QRegularExpression posRe(QStringLiteral("<([^>]*)>"));
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\.\\s*(.*)$"));
    static const QRegularExpression trailingNumber(QStringLiteral("\\s+\\d+\\.\\s*$"));
    static const QRegularExpression labelRe(QStringLiteral("\\[([^\\]]*)\\]"));
    static const QRegularExpression noise(
        QStringLiteral("<[^>]*>|\\[[^\\]]*\\]|\\([^)]*\\)|/[^/]*/"));

    const QStringList lines = text.split(u'\n');
    if (lines.size() < 2)
        return;
    const QString& header = lines[0];
    qsizetype cut = header.size();
    for (const char* stop : {" /", " <", " ["}) {
        const qsizetype p = header.indexOf(QLatin1String(stop));
        if (p >= 0 && p < cut)
            cut = p;
    }
    const QString written = header.left(cut).trimmed();
    if (written.contains(u'\u2026') || written.contains(u'(') || written.contains(u'/'))
        return;
    bool pattern = false;
    const QString headword = matchableHeadword(written, &pattern);
    if (headword.isEmpty() || !admitEntry(written, headword))
        return;
    // A verb pattern ("sich bei jdm. für etw. bedanken") gives the bare verb
    // readings below those of its own entry.
    const int patternPenalty = pattern ? 25 : 0;
    uint8_t pos = 0, entryGender = 0;
    if (auto m = posRe.match(header); m.hasMatch()) {
        pos = posFromTokens(m.captured(1));
        entryGender = genderFromTokens(m.captured(1));
    }

    int examples = 0, refs = 0;
    for (int i = 2; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.startsWith(u' ') && l.contains(u'"'))
            ++examples;
        refs += int(l.count(u'{'));
    }
    const int popularity = 2 * std::min(examples, 10) + std::min(refs, 4);
    // Closed-class entries (articles, pronouns) are the usual reading of
    // their headword.
    const int classBonus = (pos & (fmt::PosArticle | fmt::PosPronoun)) ? 8 : 0;

    auto labelsOf = [&](const QString& text, int& penalty, uint8_t& subject, uint8_t& flags) {
        for (auto it = labelRe.globalMatch(text); it.hasNext();) {
            const QString label = it.next().captured(1).trimmed();
            if (isVulgarLabel(label))
                flags |= fmt::SenseVulgar;
            if (isRegisterLabel(label) || isVulgarLabel(label)) {
                penalty += 10;
                flags |= fmt::SenseMarked;
            } else if (uint8_t s = subjectFromLabel(label)) {
                subject = s;
                penalty += 3;
            } else if (!label.startsWith(QLatin1String("Br")) &&
                       !label.startsWith(QLatin1String("Am"))) {
                penalty += 2;
            }
        }
    };
    auto addLine = [&](QString line, int rank) {
        line.remove(trailingNumber);
        // A label belongs to the item it stands in, also in front of the first.
        const int linePenalty = 0;
        const uint8_t lineSubject = 0, lineFlags = 0;
        uint8_t sensePos = pos;
        if (auto m = posRe.match(line); m.hasMatch() && !pos)
            sensePos = posFromTokens(m.captured(1));
        const QStringList items = splitItems(line);
        // A vulgar or slang label behind the last item marks the line's
        // synonyms together ("Fick, Ficken, Vögeln [vulg.]").
        // A label behind an inner item is that item's own.
        uint8_t lineVulgar = 0;
        if (!items.isEmpty())
            for (auto it = labelRe.globalMatch(items.back()); it.hasNext();)
                if (isVulgarLabel(it.next().captured(1).trimmed()))
                    lineVulgar = fmt::SenseVulgar;
        int i = 0;
        for (const QString& item : items) {
            int penalty = linePenalty;
            uint8_t subject = lineSubject, flags = uint8_t(lineFlags | lineVulgar);
            labelsOf(item, penalty, subject, flags);
            // The item's own marks: "Antwort <fem>", "answer <v>".
            uint8_t itemPos = sensePos, itemGender = 0;
            if (auto m = posRe.match(item); m.hasMatch()) {
                if (const uint8_t p = posFromTokens(m.captured(1)))
                    itemPos = p;
                itemGender = genderFromTokens(m.captured(1));
            }
            // What follows the part-of-speech mark is an abbreviation.
            QString t = item.left(item.indexOf(u'<') < 0 ? item.size() : item.indexOf(u'<'));
            t.replace(noise, QStringLiteral(" "));
            t = t.simplified();
            if (t.isEmpty())
                continue;
            const bool article = item.contains(QLatin1String("<art>"));
            if (article)
                flags |= fmt::SenseArticle;
            if ((sensePos & fmt::PosVerb) || item.contains(QLatin1String("<v")))
                flags |= fmt::SenseVerb;
            if ((sensePos & fmt::PosNoun) || (germanSource && headword.at(0).isUpper()))
                flags |= fmt::SenseNoun;
            const int articleBonus = article ? 10 : 0;
            // A capitalised rendering of a lower-case headword is a name
            // ("the" -> "L'Aia" from "The Hague"); German nouns aside.
            const bool nameMismatch =
                t.at(0).isUpper() && headword.at(0).isLower() && !germanTarget;
            penalty += nameMismatch ? 15 : 0;
            // "be bounded by sth.": a phrase with an object slot is not the
            // reading of the bare word.
            static const QRegularExpression slot(
                QStringLiteral("\\b(sth|sb|so|sby|etw|jdn|jdm|jds|qn|qc)\\.(?=\\s|$)"));
            penalty += t.contains(slot) ? 20 : 0;
            // A single word is the more general rendering of a single word.
            const int extraWords = int(t.count(u' '));
            const int score = 100 + popularity + classBonus + articleBonus - penalty -
                              patternPenalty - 4 * rank - 3 * i - 3 * extraWords;
            const SenseIn in{itemPos, itemGender, pos, entryGender};
            addSense(lex, headword, in, unglued(t), score, subject, flags, order);
            if (++i >= 3)
                break;
        }
    };

    bool any = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (auto m = numbered.match(l); m.hasMatch()) {
            const QString rest = m.captured(2).trimmed();
            if (!rest.isEmpty())
                addLine(rest, m.captured(1).toInt() - 1);
            any = true;
        } else if (i == 1) {
            addLine(l, 0);
            any = true;
        }
    }
    Q_UNUSED(any);
}

int decode64(const QByteArray& s) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    long long v = 0;
    for (char c : s) {
        const char* p = std::strchr(alphabet, c);
        if (!p || !c)
            return -1;
        v = v * 64 + (p - alphabet);
        if (v > 0x7fffffff)
            return -1;
    }
    return int(v);
}

QByteArray readDict(const QString& base) {
    QByteArray data;
    if (QFile plain(base + QStringLiteral(".dict")); plain.exists()) {
        if (!plain.open(QIODevice::ReadOnly))
            fail("cannot read", plain.fileName());
        return plain.readAll();
    }
    const QString gz = base + QStringLiteral(".dict.dz");
    gzFile f = gzopen(QFile::encodeName(gz).constData(), "rb");
    if (!f)
        fail("cannot open", gz);
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        data.append(buf, n);
    const bool bad = n < 0;
    gzclose(f);
    if (bad)
        fail("broken compressed dictionary", gz);
    return data;
}

void readDictd(Lexicon& lex, const QString& base) {
    QFile index(base + QStringLiteral(".index"));
    if (!index.open(QIODevice::ReadOnly))
        fail("cannot read", index.fileName());
    const QByteArray dict = readDict(base);
    int order = 0;
    std::unordered_map<long long, bool> seen;
    while (!index.atEnd()) {
        const QByteArray line = index.readLine().trimmed();
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3 || f[0].startsWith("00-database") || f[0].startsWith("00database"))
            continue;
        const int off = decode64(f[1]), len = decode64(f[2]);
        if (off < 0 || len <= 0 || qsizetype(off) + len > dict.size())
            continue;
        // Several index lines may name one entry; read each entry once.
        if (!seen.emplace((static_cast<long long>(off) << 20) ^ len, true).second)
            continue;
        parseEntry(lex, QString::fromUtf8(dict.constData() + off, len), order);
    }
}

// headword <TAB> parts of speech <TAB> sense|sense|... (a sense may end in
// "@<subject number>")
void readTsv(Lexicon& lex, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail("cannot read", path);
    int order = 0, lineNo = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() != 3)
            fail("bad line (need three tab-separated columns)",
                 path + u':' + QString::number(lineNo));
        const uint8_t pos = posFromTokens(cols[1]);
        const uint8_t entryGender = genderFromTokens(cols[1]);
        int rank = 0;
        for (QString sense : cols[2].split(u'|', Qt::SkipEmptyParts)) {
            uint8_t subject = 0;
            if (const qsizetype at = sense.indexOf(u'@'); at > 0) {
                subject = uint8_t(sense.mid(at + 1).toInt());
                sense.truncate(at);
            }
            // "Rechnung <fem>": the reading's gender.
            uint8_t gender = 0;
            if (const qsizetype lt = sense.indexOf(u'<'); lt > 0 && sense.endsWith(u'>')) {
                gender = genderFromTokens(sense.mid(lt + 1, sense.size() - lt - 2));
                sense.truncate(lt);
            }
            // An article's first reading is its article reading.
            uint8_t flags = (pos & fmt::PosArticle) && rank == 0 ? fmt::SenseArticle : 0;
            if (pos & fmt::PosVerb)
                flags |= fmt::SenseVerb;
            if (pos & fmt::PosNoun)
                flags |= fmt::SenseNoun;
            const QString headword = matchableHeadword(cols[0].trimmed());
            if (headword.isEmpty())
                continue;
            addSense(lex, headword, {pos, gender, pos, entryGender}, sense, 100 - rank++, subject,
                     flags, order);
        }
    }
}

// --trans: a German-English word list in the form of one line per entry,
// "German side :: English side", each side sub-entries separated by " | "
// that pair up by position, each sub-entry synonyms separated by "; ".
// Marks in braces ("{m}", "{vt}", "{adj}"), labels in brackets ("[ugs.]",
// "[techn.]"), remarks in parentheses, abbreviations between slashes and
// other spellings in angle brackets. headwordGerman: the German side gives
// the headwords (de-en), else the English side (en-de).
struct TransItem {
    QString text;
    QStringList marks;  // inside braces
    QStringList labels; // inside brackets
    QStringList abbreviations;
    bool remark = false; // a parenthesised remark narrows the sense
};

// How a label ranks a reading: behind the general readings go slang and
// vulgar ones furthest, then dated, rare, regional and register-marked ones,
// then readings of a subject area.
enum class LabelKind { None, Vulgar, Marked, Subject, Other };

LabelKind transLabelKind(const QString& label) {
    if (isVulgarLabel(label))
        return LabelKind::Vulgar;
    static const QSet<QString> marked = {"veraltend",
                                         "obs.",
                                         "archaic",
                                         "rare",
                                         "dated",
                                         "Bayr.",
                                         "Norddt.",
                                         "Süddt.",
                                         "Mittelwestdt.",
                                         "Westös.",
                                         "Ostös.",
                                         "Sc.",
                                         "Austr.",
                                         "Irl.",
                                         "Can.",
                                         "NZ",
                                         "SAfr.",
                                         "Ind.",
                                         "Northern English",
                                         "Southern English",
                                         "Jugendsprache",
                                         "Kindersprache",
                                         "childish",
                                         "humor.",
                                         "ugs.",
                                         "coll.",
                                         "geh.",
                                         "formal",
                                         "eAm.",
                                         "Mittelfränk.",
                                         "Ostdt.",
                                         "Westdt.",
                                         "Lie.",
                                         "Lux.",
                                         "Südtirol",
                                         "BW",
                                         "Sächs.",
                                         "Schwäb.",
                                         "Norddt"};
    if (isRegisterLabel(label) || marked.contains(label))
        return LabelKind::Marked;
    if (label == u"Br." || label == u"Am." || label == u"Dt.")
        return LabelKind::None;
    if (label.endsWith(u'.') || subjectFromLabel(label) || label == u"sport" || label == u"auto" ||
        label == u"art")
        return LabelKind::Subject;
    return LabelKind::Other;
}

// Splits at separator characters outside brackets.
QStringList splitOutside(const QString& text, QChar sep) {
    QStringList out;
    QString cur;
    int depth = 0;
    for (QChar c : text) {
        if (c == u'{' || c == u'[' || c == u'(' || c == u'<')
            ++depth;
        else if ((c == u'}' || c == u']' || c == u')' || c == u'>') && depth > 0)
            --depth;
        if (c == sep && depth == 0) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

std::vector<TransItem> transItems(QString sub) {
    static const QRegularExpression abbr(QStringLiteral("(^|\\s)/([^/]+)/(?=[\\s;]|$)"));
    static const QRegularExpression braces(QStringLiteral("\\{([^}]*)\\}"));
    static const QRegularExpression brackets(QStringLiteral("\\[([^\\]]*)\\]"));
    static const QRegularExpression remark(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression angles(QStringLiteral("<[^>]*>"));
    // Abbreviations first: their own semicolons are no item separators.
    std::vector<std::pair<qsizetype, QStringList>> abbreviations;
    QString plain;
    qsizetype last = 0;
    for (auto it = abbr.globalMatch(sub); it.hasNext();) {
        const auto m = it.next();
        plain += sub.mid(last, m.capturedStart(0) - last) + m.captured(1);
        QStringList list;
        for (const QString& a :
             m.captured(2).split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
            list << a.trimmed();
        abbreviations.push_back({plain.size(), list});
        plain += QStringLiteral("\u0001");
        last = m.capturedEnd(0);
    }
    plain += sub.mid(last);
    std::vector<TransItem> items;
    for (QString raw : splitOutside(plain, u';')) {
        TransItem item;
        while (raw.contains(u'\u0001')) {
            raw.remove(raw.indexOf(u'\u0001'), 1);
            if (!abbreviations.empty()) {
                item.abbreviations += abbreviations.front().second;
                abbreviations.erase(abbreviations.begin());
            }
        }
        for (auto it = braces.globalMatch(raw); it.hasNext();)
            for (const QString& t : it.next().captured(1).split(
                     QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts))
                item.marks << t;
        for (auto it = brackets.globalMatch(raw); it.hasNext();)
            item.labels << it.next().captured(1).trimmed();
        item.remark = raw.contains(remark);
        raw.remove(braces);
        raw.remove(brackets);
        raw.remove(remark);
        raw.remove(angles);
        item.text = raw.simplified();
        if (!item.text.isEmpty())
            items.push_back(item);
    }
    return items;
}

constexpr int kTransOrder = 1 << 22;

struct TransSense {
    uint8_t pos = 0;
    uint8_t gender = 0;
};

TransSense transMarks(const QStringList& marks) {
    TransSense s;
    for (const QString& m : marks) {
        if (m == u"m")
            s.gender = fmt::GenderMasc, s.pos |= fmt::PosNoun;
        else if (m == u"f")
            s.gender = fmt::GenderFem, s.pos |= fmt::PosNoun;
        else if (m == u"n")
            s.gender = fmt::GenderNeut, s.pos |= fmt::PosNoun;
        else if (m == u"pl")
            s.gender = s.gender ? s.gender : uint8_t(fmt::GenderPlural), s.pos |= fmt::PosNoun;
        else if (m == u"prp")
            s.pos |= fmt::PosFunction;
        else
            s.pos |= posFromTokens(m);
    }
    return s;
}

// "to understand" -> "understand": the verb's English form without its "to".
QString withoutTo(const QString& text) {
    return text.startsWith(QLatin1String("to ")) ? text.mid(3) : text;
}

bool sentenceLike(const QString& text) {
    return text.isEmpty() || text.endsWith(u'.') || text.endsWith(u'?') || text.endsWith(u'!') ||
           text.contains(u'\u2026') || text.contains(QLatin1String("...")) || text.contains(u',') ||
           text.contains(u'"') || text.contains(u'\u201e') || text.contains(u'\u201c');
}

void readTrans(Lexicon& lex, const QString& path, bool headwordGerman, bool appendOnly) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail("cannot read", path);
    int order = kTransOrder; // behind the main dictionary's readings of equal score
    int lineNo = 0, taken = 0;
    std::unordered_map<std::string, int> linesOf; // earlier lines of a headword
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList sides = line.split(QStringLiteral(" :: "));
        if (sides.size() != 2)
            fail("bad line (need one \" :: \" between the languages)",
                 path + u':' + QString::number(lineNo));
        const QStringList de = sides[0].split(QStringLiteral(" | "));
        const QStringList en = sides[1].split(QStringLiteral(" | "));
        const qsizetype subs = std::min(de.size(), en.size());
        bool firstIsVerb = false, firstIsAdj = false;
        for (qsizetype k = 0; k < subs; ++k) {
            std::vector<TransItem> from = transItems(headwordGerman ? de[k] : en[k]);
            std::vector<TransItem> to = transItems(headwordGerman ? en[k] : de[k]);
            if (from.empty() || to.empty())
                continue;
            // The group's marks hold for its items without marks of their own
            // ("verstehen; begreifen {vt}").
            const std::vector<TransItem>& germanItems = headwordGerman ? from : to;
            QStringList groupMarks;
            for (const TransItem& t : germanItems)
                groupMarks += t.marks;
            const TransSense group = transMarks(groupMarks);
            if (k == 0) {
                firstIsVerb = (group.pos & fmt::PosVerb) != 0;
                firstIsAdj = (group.pos & (fmt::PosAdj | fmt::PosAdv)) != 0;
            }
            // A verb's or an adjective's later sub-entries are its forms
            // ("verstanden", "nasser"), a noun's its plural and phrases;
            // of a noun's phrases only the compounds and phrases the list
            // marks as words of their own count ("Direktvertrieb {m}").
            if (k > 0 && (firstIsVerb || firstIsAdj || groupMarks.contains(QStringLiteral("pl"))))
                continue;
            for (size_t j = 0; j < from.size() && j < 6; ++j) {
                const TransItem& h = from[j];
                QString headword = headwordGerman ? h.text : withoutTo(h.text);
                if (sentenceLike(headword) || headword.count(u' ') >= (k ? 3 : kMaxPhraseWords))
                    continue;
                const TransSense hs =
                    transMarks(h.marks.isEmpty() && headwordGerman ? groupMarks : h.marks);
                int headPenalty = 0;
                uint8_t headSubject = 0, headFlags = 0;
                for (const QString& l : h.labels)
                    switch (transLabelKind(l)) {
                    case LabelKind::Vulgar:
                        headFlags |= fmt::SenseVulgar | fmt::SenseMarked;
                        headPenalty += 25;
                        break;
                    case LabelKind::Marked:
                        headFlags |= fmt::SenseMarked;
                        headPenalty += 15;
                        break;
                    case LabelKind::Subject:
                        headSubject = headSubject ? headSubject : subjectFromLabel(l);
                        headPenalty += 8;
                        break;
                    case LabelKind::Other:
                        headPenalty += 2;
                        break;
                    case LabelKind::None:
                        break;
                    }
                if (k > 0 && headwordGerman && transMarks(h.marks).pos == 0)
                    continue;
                // An English phrase behind a German compound is mostly a
                // description ("dry room" of "Trockenraum"), not a unit the
                // English text means as one: English words are read one by one.
                if (!headwordGerman && headword.contains(u' '))
                    continue;
                const QString matchable = matchableHeadword(headword);
                if (matchable.isEmpty() || !cleanHeadword(matchable))
                    continue;
                const std::string key = makeKey(matchable).toStdString();
                const int earlier = std::min(linesOf[key]++, 8);
                // Where the main dictionary has the word, its order stands and
                // the list's readings come behind, unless they agree with it.
                const auto known = lex.find(key);
                int floor = INT_MAX; // the lowest score of the main dictionary's readings
                if (known != lex.end())
                    for (const SenseAgg& x : known->second.senses)
                        if (x.order < kTransOrder)
                            floor = std::min(floor, x.score);
                const int base = floor != INT_MAX ? 88 : 96;
                for (size_t i = 0; i < to.size() && i < 4; ++i) {
                    const TransItem& r = to[i];
                    QString reading = headwordGerman ? withoutTo(r.text) : r.text;
                    if (sentenceLike(reading) ||
                        (k > 0 && !headwordGerman && transMarks(r.marks).pos == 0))
                        continue;
                    int penalty = headPenalty;
                    uint8_t subject = headSubject, flags = headFlags;
                    for (const QString& l : r.labels)
                        switch (transLabelKind(l)) {
                        case LabelKind::Vulgar:
                            flags |= fmt::SenseVulgar | fmt::SenseMarked;
                            penalty += 25;
                            break;
                        case LabelKind::Marked:
                            flags |= fmt::SenseMarked;
                            penalty += 15;
                            break;
                        case LabelKind::Subject:
                            subject = subject ? subject : subjectFromLabel(l);
                            penalty += 8;
                            break;
                        case LabelKind::Other:
                            penalty += 2;
                            break;
                        case LabelKind::None:
                            break;
                        }
                    const TransSense rs =
                        transMarks(r.marks.isEmpty() && !headwordGerman ? groupMarks : r.marks);
                    const uint8_t pos = headwordGerman ? (hs.pos ? hs.pos : group.pos)
                                                       : (rs.pos ? rs.pos : group.pos);
                    if (pos & fmt::PosVerb)
                        flags |= fmt::SenseVerb;
                    if (pos & fmt::PosNoun)
                        flags |= fmt::SenseNoun;
                    const int score = base - penalty - (h.remark || r.remark ? 3 : 0) - 4 * int(k) -
                                      4 * int(j) - 3 * int(i) - 2 * earlier -
                                      3 * int(reading.count(u' '));
                    const SenseIn in{pos, headwordGerman ? uint8_t(0) : rs.gender, pos,
                                     headwordGerman ? hs.gender : uint8_t(0)};
                    if (appendOnly && floor != INT_MAX) {
                        // Only readings the main dictionary lacks, behind its own.
                        const std::string r = makeKey(reading).toStdString();
                        if (std::any_of(
                                known->second.senses.begin(), known->second.senses.end(),
                                [&](const SenseAgg& x) {
                                    return makeKey(QString::fromStdString(x.text)).toStdString() ==
                                           r;
                                }))
                            continue;
                        addSense(lex, matchable, in, reading, std::min(score, floor - 1), subject,
                                 flags, order);
                    } else {
                        addSense(lex, matchable, in, reading, score, subject, flags, order);
                    }
                    // "Nr." for "Nummer": the abbreviation takes the readings
                    // too; codes without a full stop ("NR" of a country) do not.
                    if (headwordGerman)
                        for (const QString& a : h.abbreviations)
                            if (!a.contains(u' ') && a.size() >= 3 && a.endsWith(u'.'))
                                addSense(lex, a, in, reading, score - 10, subject, flags, order);
                    ++taken;
                }
            }
        }
    }
    std::printf("%s: %d readings\n", qPrintable(path), taken);
}

// A sense whose own translation leads back to the headword is the common
// reading: "have" is the first sense of "haben" because "haben" is the first
// sense of "have" in the reverse dictionary.
void applyReverse(Lexicon& lex, const Lexicon& reverse) {
    for (auto& [key, agg] : lex) {
        for (SenseAgg& s : agg.senses) {
            // The reverse dictionary files "sich entschuldigen" under
            // "entschuldigen", as the engine finds it.
            QString text = QString::fromStdString(s.text).toLower();
            if (text.startsWith(QLatin1String("sich ")))
                text = text.mid(5);
            const auto it = reverse.find(text.toStdString());
            if (it == reverse.end())
                continue;
            std::vector<SenseAgg> back = it->second.senses;
            std::stable_sort(back.begin(), back.end(), [](const SenseAgg& a, const SenseAgg& b) {
                return a.score > b.score;
            });
            for (size_t r = 0; r < back.size() && r < 8; ++r)
                if (QString::fromStdString(back[r].text).toLower().toStdString() == key) {
                    s.score += 30 - 3 * int(r);
                    break;
                }
        }
    }
}

// Words the dictionary lacks but the reverse dictionary gives as a reading
// ("eau", missing from French-German, is the reading of "Wasser"): they
// get the reverse headwords as their readings, below any reading of their
// own.
void fillFromReverse(Lexicon& lex, const Lexicon& reverse) {
    Lexicon added;
    int order = 1 << 24;
    for (const auto& [key, agg] : reverse) {
        std::vector<SenseAgg> senses = agg.senses;
        std::stable_sort(senses.begin(), senses.end(),
                         [](const SenseAgg& a, const SenseAgg& b) { return a.score > b.score; });
        if (senses.size() > 3)
            senses.resize(3);
        QString reading = QString::fromStdString(key);
        if (agg.flags & fmt::EntryCapitalised && !(agg.flags & fmt::EntryLowercase))
            reading = reading.left(1).toUpper() + reading.mid(1);
        for (const SenseAgg& s : senses) {
            const QString word = QString::fromStdString(s.text);
            const std::string k = makeKey(word).toStdString();
            if (word.isEmpty() || word.count(u' ') >= 2 || lex.count(k))
                continue;
            EntryAgg& e = added[k];
            e.pos |= s.pos ? s.pos : agg.pos;
            e.flags |= word.at(0).isUpper() ? fmt::EntryCapitalised : fmt::EntryLowercase;
            e.words = uint8_t(word.count(u' ') + 1);
            const std::string r = reading.toStdString();
            if (std::none_of(e.senses.begin(), e.senses.end(),
                             [&](const SenseAgg& x) { return x.text == r; }))
                e.senses.push_back({r, s.score - 40, order++, s.subject,
                                    uint8_t(s.flags & fmt::SenseVulgar), agg.pos, agg.gender});
        }
    }
    for (auto& [k, e] : added)
        lex.emplace(k, std::move(e));
}

// A dictionary of the other direction, read with its own source language
// (its headwords lose their own placeholders and reflexive pronouns).
void readWithSourceLanguage(Lexicon& lex, const QString& base, const QString& language) {
    const QString saved = sourceLanguage;
    const bool savedGerman = germanSource, savedGermanTarget = germanTarget;
    sourceLanguage = language;
    germanSource = language == u"de";
    germanTarget = saved == u"de";
    readDictd(lex, base);
    sourceLanguage = saved;
    germanSource = savedGerman;
    germanTarget = savedGermanTarget;
}

void readGenders(const QString& base) {
    QFile index(base + QStringLiteral(".index"));
    if (!index.open(QIODevice::ReadOnly))
        fail("cannot read", index.fileName());
    const QByteArray dict = readDict(base);
    static const QRegularExpression marks(QStringLiteral("<([^>]*)>"));
    while (!index.atEnd()) {
        const QList<QByteArray> f = index.readLine().trimmed().split('\t');
        if (f.size() < 3)
            continue;
        const int off = decode64(f[1]), len = decode64(f[2]);
        if (off < 0 || len <= 0 || qsizetype(off) + len > dict.size())
            continue;
        const QByteArray entry = dict.mid(off, len);
        const QString header =
            QString::fromUtf8(entry.left(std::max<qsizetype>(0, entry.indexOf('\n'))));
        const auto m = marks.match(header);
        if (!m.hasMatch())
            continue;
        const uint8_t g = genderFromTokens(m.captured(1));
        const uint8_t pos = posFromTokens(m.captured(1));
        if (!g || g == fmt::GenderPlural || (pos & ~fmt::PosNoun))
            continue;
        qsizetype cut = header.size();
        for (const char* stop : {" /", " <", " ["})
            if (const qsizetype p = header.indexOf(QLatin1String(stop)); p >= 0 && p < cut)
                cut = p;
        const QString word = header.left(cut).trimmed().toLower();
        if (!word.isEmpty() && !targetGenders.contains(word))
            targetGenders.insert(word, g);
    }
}

void writeLexicon(const Lexicon& lex, const QString& source, const QString& target,
                  const QString& out) {
    std::vector<fmt::Entry> entries;
    std::vector<fmt::Sense> senses;
    QByteArray pool;
    int maxWords = 1;
    entries.reserve(lex.size());
    for (const auto& [key, agg] : lex) {
        if (agg.senses.empty() || key.size() > 0xffff)
            continue;
        std::vector<SenseAgg> s = agg.senses;
        // Vulgar and slang readings only for a headword that has no other.
        if (std::any_of(s.begin(), s.end(),
                        [](const SenseAgg& x) { return !(x.flags & fmt::SenseVulgar); }))
            s.erase(std::remove_if(s.begin(), s.end(),
                                   [](const SenseAgg& x) { return x.flags & fmt::SenseVulgar; }),
                    s.end());
        if (!targetGenders.isEmpty())
            for (SenseAgg& x : s)
                if (!x.gender && !(x.pos & ~fmt::PosNoun)) {
                    // The reading's gender, or that of its last word ("rote Knopf").
                    const QString r = QString::fromStdString(x.text);
                    x.gender = targetGenders.value(
                        r.toLower(), targetGenders.value(r.section(u' ', -1).toLower()));
                }
        std::stable_sort(s.begin(), s.end(), [](const SenseAgg& a, const SenseAgg& b) {
            return a.score != b.score ? a.score > b.score : a.order < b.order;
        });
        if (s.size() > kMaxSenses)
            s.resize(kMaxSenses);
        fmt::Entry e{};
        e.keyOffset = uint32_t(pool.size());
        e.keyLength = uint16_t(key.size());
        pool.append(key.data(), qsizetype(key.size()));
        e.firstSense = uint32_t(senses.size());
        e.senseCount = uint16_t(s.size());
        e.pos = agg.pos;
        e.words = agg.words;
        e.flags = agg.flags;
        e.gender = agg.gender;
        maxWords = std::max<int>(maxWords, agg.words);
        for (const SenseAgg& x : s) {
            fmt::Sense out{};
            out.textOffset = uint32_t(pool.size());
            out.textLength = uint16_t(x.text.size());
            out.subject = x.subject;
            out.flags = x.flags;
            out.pos = x.pos;
            out.gender = x.gender;
            pool.append(x.text.data(), qsizetype(x.text.size()));
            senses.push_back(out);
        }
        entries.push_back(e);
    }
    // std::map orders std::string keys bytewise, which is the engine's order.
    fmt::Header h{};
    std::memcpy(h.magic, fmt::kMagic, sizeof h.magic);
    h.version = fmt::kVersion;
    h.entryCount = uint32_t(entries.size());
    h.senseCount = uint32_t(senses.size());
    h.entriesOffset = sizeof(fmt::Header);
    h.sensesOffset = h.entriesOffset + uint32_t(entries.size() * sizeof(fmt::Entry));
    h.stringsOffset = h.sensesOffset + uint32_t(senses.size() * sizeof(fmt::Sense));
    h.stringsSize = uint32_t(pool.size());
    h.maxPhraseWords = uint16_t(maxWords);
    std::strncpy(h.source, qPrintable(source), sizeof h.source - 1);
    std::strncpy(h.target, qPrintable(target), sizeof h.target - 1);

    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        fail("cannot write", out);
    f.write(reinterpret_cast<const char*>(&h), sizeof h);
    f.write(reinterpret_cast<const char*>(entries.data()),
            qint64(entries.size() * sizeof(fmt::Entry)));
    f.write(reinterpret_cast<const char*>(senses.data()),
            qint64(senses.size() * sizeof(fmt::Sense)));
    f.write(pool);
    if (!f.commit())
        fail("cannot write", out);
    std::printf("%s: %u entries, %u senses\n", qPrintable(out), h.entryCount, h.senseCount);
}

} // namespace

int main(int argc, char** argv) {
    QString dictd, tsv, pair, out, reverse, genders, words, trans;
    bool fill = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto next = [&]() {
            if (i + 1 >= argc)
                fail("missing value after", a);
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (a == u"--dictd")
            dictd = next();
        else if (a == u"--tsv")
            tsv = next();
        else if (a == u"--reverse")
            reverse = next();
        else if (a == u"--pair")
            pair = next();
        else if (a == u"--genders")
            genders = next();
        else if (a == u"--words")
            words = next();
        else if (a == u"--trans")
            trans = next();
        else if (a == u"--single-entries")
            singleEntries = true;
        else if (a == u"--fill-from-reverse")
            fill = true;
        else
            out = a;
    }
    const QStringList langs = pair.split(u'-');
    if (out.isEmpty() || (dictd.isEmpty() == tsv.isEmpty()) || langs.size() != 2)
        fail("usage", QStringLiteral("--dictd <base> | --tsv <file>, --pair xx-yy, output file"));
    germanTarget = langs[1] == u"de";
    germanSource = langs[0] == u"de";
    sourceLanguage = langs[0];
    if (!words.isEmpty())
        openSpeller(words);
    Lexicon lex;
    currentLexicon = &lex;
    if (!dictd.isEmpty())
        readDictd(lex, dictd);
    else
        readTsv(lex, tsv);
    // The list is in the order of its German headwords: that order tells the
    // everyday reading of a German word, but nothing of an English one, whose
    // readings from the list go behind the main dictionary's.
    const bool appendOnly = langs[0] != u"de";
    if (!trans.isEmpty())
        readTrans(lex, trans, langs[0] == u"de", appendOnly);
    // The other dictionaries are read as they are.
    currentLexicon = nullptr;
    if (targetSpeller) {
        Hunspell_destroy(targetSpeller);
        targetSpeller = nullptr;
    }
    if (!reverse.isEmpty()) {
        Lexicon back;
        readWithSourceLanguage(back, reverse, langs[1]);
        if (!trans.isEmpty()) {
            // The reverse reading of the same list, for its everyday readings.
            const QString saved = sourceLanguage;
            const bool savedGerman = germanSource, savedGermanTarget = germanTarget;
            sourceLanguage = langs[1];
            germanSource = langs[1] == u"de";
            germanTarget = langs[0] == u"de";
            readTrans(back, trans, langs[1] == u"de", appendOnly);
            sourceLanguage = saved;
            germanSource = savedGerman;
            germanTarget = savedGermanTarget;
        }
        applyReverse(lex, back);
        if (fill)
            fillFromReverse(lex, back);
    }
    if (!genders.isEmpty())
        readGenders(genders);
    else if (!reverse.isEmpty())
        readGenders(reverse);
    writeLexicon(lex, langs[0], langs[1], out);
    return 0;
}
