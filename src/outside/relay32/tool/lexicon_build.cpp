// Build step: turns one dictionary (dictd index + dict or dict.dz, or a small
// tab-separated source) into the compact lexicon the engine maps into memory.
//
//   lark_lexicon_build --dictd <base path without .index> [--reverse <base>] --pair de-en <out>
//   lark_lexicon_build --tsv <file> --pair de-en <out>
#include "outside/relay32/lexicon_format.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <algorithm>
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
};

struct EntryAgg {
    uint8_t pos = 0;
    uint8_t flags = 0;
    uint8_t words = 1;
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

void addSense(Lexicon& lex, const QString& headword, uint8_t pos, const QString& text, int score,
              uint8_t subject, uint8_t flags, int& order) {
    if (!cleanHeadword(headword))
        return;
    const QString t = text.simplified();
    if (t.isEmpty() || t.size() > 60 || t.endsWith(u'-') || t.startsWith(u'-') ||
        t.contains(u'\u2026') || t.contains(QLatin1String("...")) || t.contains(u'{') ||
        t.contains(u'}') || t.contains(u'|') || t.contains(u'/'))
        return;
    const std::string key = makeKey(headword).toStdString();
    EntryAgg& e = lex[key];
    e.pos |= pos;
    e.flags |= headword.at(0).isUpper() ? fmt::EntryCapitalised : fmt::EntryLowercase;
    e.words = static_cast<uint8_t>(headword.simplified().count(u' ') + 1);
    const std::string s = t.toStdString();
    for (SenseAgg& old : e.senses)
        if (old.text == s) {
            // A reading that several senses of the headword share is its
            // general one; a reading of one narrow sense is not.
            const int best = std::max(old.score, score);
            if (score > old.score) {
                old.subject = subject;
                old.flags = flags;
            }
            old.score = best + kSharedBonus;
            return;
        }
    e.senses.push_back({s, score, order++, subject, flags});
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

bool germanTarget = false; // German writes nouns with a capital
bool germanSource = false;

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
    const QString headword = header.left(cut).trimmed();
    if (headword.contains(u'\u2026') || headword.contains(u'(') || headword.contains(u'/'))
        return;
    uint8_t pos = 0;
    if (auto m = posRe.match(header); m.hasMatch())
        pos = posFromTokens(m.captured(1));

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
            if (isRegisterLabel(label)) {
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
        int i = 0;
        for (const QString& item : items) {
            int penalty = linePenalty;
            uint8_t subject = lineSubject, flags = lineFlags;
            labelsOf(item, penalty, subject, flags);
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
            const int score = 100 + popularity + classBonus + articleBonus - penalty - 4 * rank -
                              3 * i - 3 * extraWords;
            addSense(lex, headword, sensePos, t, score, subject, flags, order);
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
        int rank = 0;
        for (QString sense : cols[2].split(u'|', Qt::SkipEmptyParts)) {
            uint8_t subject = 0;
            if (const qsizetype at = sense.indexOf(u'@'); at > 0) {
                subject = uint8_t(sense.mid(at + 1).toInt());
                sense.truncate(at);
            }
            // An article's first reading is its article reading.
            uint8_t flags = (pos & fmt::PosArticle) && rank == 0 ? fmt::SenseArticle : 0;
            if (pos & fmt::PosVerb)
                flags |= fmt::SenseVerb;
            if (pos & fmt::PosNoun)
                flags |= fmt::SenseNoun;
            addSense(lex, cols[0].trimmed(), pos, sense, 100 - rank++, subject, flags, order);
        }
    }
}

// A sense whose own translation leads back to the headword is the common
// reading: "have" is the first sense of "haben" because "haben" is the first
// sense of "have" in the reverse dictionary.
void applyReverse(Lexicon& lex, const Lexicon& reverse) {
    for (auto& [key, agg] : lex) {
        for (SenseAgg& s : agg.senses) {
            const auto it = reverse.find(QString::fromStdString(s.text).toLower().toStdString());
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
        maxWords = std::max<int>(maxWords, agg.words);
        for (const SenseAgg& x : s) {
            fmt::Sense out{};
            out.textOffset = uint32_t(pool.size());
            out.textLength = uint16_t(x.text.size());
            out.subject = x.subject;
            out.flags = x.flags;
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
    QString dictd, tsv, pair, out, reverse;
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
        else
            out = a;
    }
    const QStringList langs = pair.split(u'-');
    if (out.isEmpty() || (dictd.isEmpty() == tsv.isEmpty()) || langs.size() != 2)
        fail("usage", QStringLiteral("--dictd <base> | --tsv <file>, --pair xx-yy, output file"));
    germanTarget = langs[1] == u"de";
    germanSource = langs[0] == u"de";
    Lexicon lex;
    if (!dictd.isEmpty())
        readDictd(lex, dictd);
    else
        readTsv(lex, tsv);
    if (!reverse.isEmpty()) {
        Lexicon back;
        readDictd(back, reverse);
        applyReverse(lex, back);
    }
    writeLexicon(lex, langs[0], langs[1], out);
    return 0;
}
