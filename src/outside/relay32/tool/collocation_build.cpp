// Builds the collocation table of one language from the headwords of the
// installed dictionaries that have it as their source language: every pair
// of neighbouring content words in a headword of several words ("take
// place", "meet a deadline" -> "meet deadline" is not made: neighbours only)
// is counted, and pairs seen at least twice are written as
// "first<TAB>second<TAB>count" lines.
//
//   lark_collocation_build --lang en <out.tsv> <dict.index>...
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>

namespace {

// Words that disqualify a pair, compared in lower case as whole words. A language other than en,
// de or fr gets an empty set, which leaves the length test in main as the only filter.
QSet<QString> stopWords(const QString& lang) {
    const char* en[] = {"the",      "and",  "for",  "with", "from", "that",    "this",
                        "was",      "are",  "you",  "his",  "her",  "its",     "our",
                        "their",    "has",  "have", "had",  "not",  "but",     "can",
                        "will",     "all",  "any",  "one",  "into", "out",     "off",
                        "who",      "him",  "she",  "they", "them", "what",    "which",
                        "there",    "then", "than", "your", "some", "someone", "something",
                        "somebody", "sth",  "sb",   "etw",  "jdn"};
    const char* de[] = {"der",      "die",   "das",  "den",   "dem",  "des",   "und",    "oder",
                        "mit",      "von",   "für",  "auf",   "ein",  "eine",  "einen",  "einem",
                        "einer",    "eines", "sich", "ist",   "sind", "nicht", "auch",   "aus",
                        "bei",      "nach",  "über", "unter", "vor",  "zum",   "zur",    "vom",
                        "beim",     "ins",   "etw",  "jdn",   "jdm",  "jds",   "jemand", "jemandem",
                        "jemanden", "etwas", "wie",  "was",   "wer",  "wird"};
    const char* fr[] = {"les",     "des",   "une",   "pour", "dans", "avec",  "par",  "sur",
                        "est",     "pas",   "qui",   "que",  "qch",  "qqch",  "qqn",  "quelqu",
                        "quelque", "chose", "son",   "sa",   "ses",  "aux",   "du",   "au",
                        "leur",    "leurs", "cette", "ces",  "être", "avoir", "faire"};
    QSet<QString> out;
    // Taking the list by reference keeps its array size, which the range loop needs; the three
    // arrays differ in length.
    auto add = [&](auto& list) {
        for (const char* w : list)
            out.insert(QString::fromUtf8(w));
    };
    if (lang == u"en")
        add(en);
    else if (lang == u"de")
        add(de);
    else if (lang == u"fr")
        add(fr);
    return out;
}

} // namespace

// Adds up the pairs of all the dictionaries before it filters, so a pair found once in each of two
// files reaches the minimum of two. Returns 2 for wrong arguments and 1 for a file that cannot be
// read or written.
int main(int argc, char** argv) {
    if (argc < 5 || QString::fromLocal8Bit(argv[1]) != u"--lang") {
        std::fprintf(stderr, "usage: lark_collocation_build --lang xx <out.tsv> <dict.index>...\n");
        return 2;
    }
    const QString lang = QString::fromLocal8Bit(argv[2]);
    const QSet<QString> stop = stopWords(lang);
    QHash<QString, int> counts;
    // Each run of characters other than letters separates words, so "well-known fact" gives the
    // pairs "well known" and "known fact".
    const QRegularExpression split(QStringLiteral("[^\\p{L}]+"));
    for (int i = 4; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "lark_collocation_build: cannot read %s\n", argv[i]);
            return 1;
        }
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            const qsizetype tab = line.indexOf('\t');
            // Without a tab the position is -1, and with a leading tab 0; neither line has a
            // headword.
            if (tab <= 0)
                continue;
            const QString head = QString::fromUtf8(line.left(tab)).toLower();
            // The blank is looked for before the split, so "well-known" on its own gives no pair.
            // The 00database entries describe the dictionary itself.
            if (!head.contains(u' ') || head.startsWith(QLatin1String("00database")))
                continue;
            const QStringList words = head.split(split, Qt::SkipEmptyParts);
            for (qsizetype k = 0; k + 1 < words.size(); ++k) {
                const QString& a = words[k];
                const QString& b = words[k + 1];
                // One failing word drops the pair: "take part in something" counts only "take
                // part", since "in" is too short for both pairs it stands in.
                if (a.size() < 3 || b.size() < 3 || stop.contains(a) || stop.contains(b))
                    continue;
                // The words hold letters only, so the tab cannot occur inside them, and the key
                // already forms the first two output columns.
                ++counts[a + u'\t' + b];
            }
        }
    }
    // QHash has no fixed order; the sorted map makes equal input give an equal file.
    std::map<QString, int> sorted;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() >= 2)
            sorted.emplace(it.key(), it.value());
    // Opened only after every input was read. QSaveFile writes to a temporary file, so an existing
    // table stays in place until commit succeeds.
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "lark_collocation_build: cannot write %s\n", argv[3]);
        return 1;
    }
    QTextStream ts(&out);
    for (const auto& [pair, count] : sorted)
        ts << pair << '\t' << count << '\n';
    // The stream buffers its text; without the flush, the last lines could be missing from what
    // commit puts in place.
    ts.flush();
    // Also fails when an earlier write did, so write errors in the loop above surface here.
    if (!out.commit()) {
        std::fprintf(stderr, "lark_collocation_build: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
