// Subject-area detection: which areas a text is about, from the labels of
// its words' readings. The rules on made-up words, then short texts of each
// kind and the sample letter on the real lexicons.
#include "outside/relay32/context_choice.h"
#include "outside/relay32/engine.h"
#include "outside/relay32/lexicon_format.h"
#include "outside/relay32/segmenter.h"
#include "outside/relay32/subject_count.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace relay32;

namespace {

// A noun with `count` readings; the readings at the given positions carry
// the area.
WordChoice Noun(const QString& base, int count, std::initializer_list<std::pair<int, int>> labels) {
    // senses and subjects run in parallel, one entry per reading, and area 0 means no label.
    // Positions count from 0 and must be below count, since the vector access is unchecked.
    // Noun("konto", 3, {{0, kBanking}}) gives konto-0 to konto-2 with subjects {2, 0, 0}.
    WordChoice w;
    w.source = w.base = base;
    w.entryPos = w.pos = lexfmt::PosNoun;
    for (int i = 0; i < count; ++i) {
        w.senses << QStringLiteral("%1-%2").arg(base).arg(i);
        w.subjects.push_back(0);
    }
    for (const auto& [position, area] : labels)
        w.subjects[size_t(position)] = area;
    return w;
}

// Keeps the order of the table, so comparing the keys also checks the ranking.
QStringList Keys(const std::vector<FreqSA>& table) {
    QStringList keys;
    for (const FreqSA& f : table)
        keys << f.key;
    return keys;
}

// These numbers are used both as labels in WordChoice::subjects and as indexes into AreaEvidence,
// so they must agree with the keys that areas() reports, such as 2 with "banking" and 4 with
// "tech".
constexpr int kEcon = 1, kBanking = 2, kTech = 4, kComputer = 5, kMed = 8;

} // namespace

TEST(SubjectCount, AWordSpeaksByTheWeightOfItsLabelledReadings) {
    EXPECT_FLOAT_EQ(WordAreaEvidence(Noun("zins", 1, {{0, kBanking}}))[kBanking], 1.0f);
    // Second of two readings: 1/2 of 1 + 1/2.
    EXPECT_FLOAT_EQ(WordAreaEvidence(Noun("bank", 2, {{1, kBanking}}))[kBanking], 1.0f / 3.0f);
    // If the weights go on as 1, 1/2, 1/3 and so forth, the seventh of seven readings has 1/7 of
    // about 2.593, roughly 0.055. An area that no reading carries stays at exactly 0.
    const AreaEvidence late = WordAreaEvidence(Noun("eingang", 7, {{6, kTech}}));
    EXPECT_LT(late[kTech], SubjectCounter::kMinWordEvidence);
    EXPECT_FLOAT_EQ(late[kBanking], 0.0f);
}

TEST(SubjectCount, OnlyAreasWithClearEvidenceAreReported) {
    // Filler words that enlarge the text without evidence for any area. Each gets its own base,
    // because a repeated word is not the same as a new one here.
    const auto plain = [](int n) {
        std::vector<WordChoice> words;
        for (int i = 0; i < n; ++i)
            words.push_back(Noun(QStringLiteral("plain%1").arg(i), 3, {}));
        return words;
    };
    struct Case {
        const char* what;
        std::vector<WordChoice> words;
        QStringList areas;
    };
    std::vector<Case> cases;
    // By the weights above zins gives 1 and konto 1 / (1 + 1/2 + 1/3), about 0.545, so banking has
    // two different words behind it and roughly 1.545 in all.
    cases.push_back(
        {"two words whose first readings carry the area",
         {Noun("zins", 1, {{0, kBanking}}), Noun("konto", 3, {{0, kBanking}}), Noun("haus", 2, {})},
         {"banking"}});
    {
        // Many everyday words, each with the label on its last reading.
        std::vector<WordChoice> words;
        // The eighth of eight readings weighs about 0.046 by the same rule. Eight different words
        // share the area, so this shows that a number of words alone does not carry it when each
        // one speaks faintly.
        for (int i = 0; i < 8; ++i)
            words.push_back(Noun(QStringLiteral("word%1").arg(i), 8, {{7, kTech}}));
        cases.push_back({"labels on last readings only", words, {}});
    }
    // Two different words with a single labelled reading are enough for tech further down; the
    // same base twice is not.
    cases.push_back({"one word, however often it comes",
                     {Noun("volt", 1, {{0, kTech}}), Noun("volt", 1, {{0, kTech}})},
                     {}});
    {
        // The two words of before, lost among many words of the text.
        std::vector<WordChoice> words = plain(100);
        // The same evidence that reports banking among three words must fail among 102, so the
        // size of the text counts as well as the sum.
        words.push_back(Noun("zins", 1, {{0, kBanking}}));
        words.push_back(Noun("konto", 3, {{0, kBanking}}));
        cases.push_back({"too small a share of the text", words, {}});
    }
    // Econ collects 3 from three sole readings, while banking gets twice 0.545, about 1.09. Two
    // banking words are therefore not enough beside a much stronger area.
    cases.push_back({"a weak second area is left out",
                     {Noun("preis", 1, {{0, kEcon}}), Noun("ware", 1, {{0, kEcon}}),
                      Noun("rabatt", 1, {{0, kEcon}}), Noun("zahlung", 3, {{0, kBanking}}),
                      Noun("scheck", 3, {{0, kBanking}})},
                     {"econ"}});
    // Both areas have evidence 2, and the expected list fixes the order of such a tie: tech (4)
    // before med (8).
    cases.push_back({"two strong areas are both reported",
                     {Noun("schraube", 1, {{0, kTech}}), Noun("motor", 1, {{0, kTech}}),
                      Noun("patient", 1, {{0, kMed}}), Noun("arzt", 1, {{0, kMed}})},
                     {"tech", "med"}});
    {
        // Four areas close together: none stands clear of the next.
        std::vector<WordChoice> words;
        // Each area gets two words of weight 1, just what tech and med have in the case before.
        // Only the number of equally strong areas differs, and that makes the result empty.
        const int areas[] = {kEcon, kBanking, kTech, kComputer};
        for (int a : areas)
            for (int i = 0; i < 2; ++i)
                words.push_back(Noun(QStringLiteral("w%1-%2").arg(a).arg(i), 1, {{0, a}}));
        cases.push_back({"no area stands out", words, {}});
    }
    {
        // A preposition with a labelled reading is no evidence.
        WordChoice with = Noun("mit", 1, {{0, kBanking}});
        // Noun() sets both fields to noun, so both are replaced. If "mit" counted, it would join
        // zins as a second banking word; zins alone does not report the area.
        with.entryPos = with.pos = lexfmt::PosFunction;
        cases.push_back(
            {"function words do not count", {with, Noun("zins", 1, {{0, kBanking}})}, {}});
    }
    for (const Case& c : cases) {
        Analysis a;
        a.words = c.words;
        // A counter adds up everything it is given, so each case needs a new one.
        SubjectCounter counter;
        counter.add(a);
        EXPECT_EQ(Keys(counter.areas()), c.areas) << c.what;
    }
}

TEST(SubjectCount, TheTableIsStrongestFirstWithTheEvidenceAsItsCount) {
    Analysis a;
    a.words = {Noun("schraube", 1, {{0, kTech}}), Noun("motor", 1, {{0, kTech}}),
               Noun("welle", 1, {{0, kTech}}), Noun("patient", 1, {{0, kMed}}),
               Noun("arzt", 1, {{0, kMed}})};
    SubjectCounter counter;
    counter.add(a);
    const std::vector<FreqSA> table = counter.areas();
    // Must be an ASSERT, since the lines below index the first two rows.
    ASSERT_EQ(Keys(table), (QStringList{"tech", "med"}));
    // Three words of weight 1 give evidence 3, reported as 300: the count is the evidence in
    // hundredths.
    EXPECT_EQ(table[0].count, 300);
    EXPECT_GT(table[0].count, table[1].count);
    // Clearing drops the number of words along with the evidence; a leftover count would lower the
    // share of areas in the next text.
    counter.clear();
    EXPECT_TRUE(counter.areas().empty());
    EXPECT_EQ(counter.words(), 0);
}

namespace {

// Gives null when the file does not exist, which the caller turns into a skipped test instead of a
// failure.
std::shared_ptr<const Lexicon> RealLexicon(const char* pair) {
    const QString path = QStringLiteral(LARK_REAL_LEXICONS "/lark-%1.lex").arg(QLatin1String(pair));
    QString error;
    return QFileInfo::exists(path) ? Lexicon::open(path, &error) : nullptr;
}

// One counter takes in all sentences, because the evidence is judged over the whole text and a
// single sentence rarely holds enough words. Spans that are blank after trimming are not analysed.
QStringList DetectedAreas(const Engine& engine, const QString& text) {
    SubjectCounter counter;
    for (const auto& [s, e] : SplitSentences(engine.source(), text, true))
        if (const QString sentence = text.mid(s, e - s).trimmed(); !sentence.isEmpty())
            counter.add(engine.analyse(sentence, {}, {}, {}));
    return Keys(counter.areas());
}

// An unreadable file gives an empty string. The caller must check for that: a case with only
// mustNot areas would otherwise pass on no text at all.
QString Windows1252File(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("windows-1252");
    return decode(f.readAll());
}

} // namespace

// The large German-English word list puts an area's label on some reading
// of many everyday words; the areas found are still the ones a translator
// would name.
TEST(SubjectCountRealLexicon, TextsGetTheAreasATranslatorWouldName) {
    // Areas in must have to be found and those in mustNot have to be absent; an area in neither
    // list may turn up without failing the case.
    const struct {
        const char* pair;
        const char* what;
        QString text;
        QStringList must, mustNot;
    } cases[] = {
        {"deu-eng",
         "business letter",
         Windows1252File(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt")),
         {},
         {"banking", "tech", "scie", "computer", "sport", "cooking", "jur"}},
        {"deu-eng",
         "technical manual",
         QStringLiteral("Schalten Sie das Gerät aus, bevor Sie die Pumpe reinigen.\n"
                        "Die Pumpe darf nicht ohne Wasser laufen, sonst wird der Motor "
                        "beschädigt.\n"
                        "Prüfen Sie die Dichtung und den Filter regelmäßig auf Verschleiß.\n"
                        "Die Nennspannung beträgt 230 Volt bei einer Leistung von 800 Watt.\n"
                        "Der Druckschalter schaltet den Motor bei einem Druck von 3 bar ab.\n"),
         {"tech"},
         {"banking", "med", "econ"}},
        {"deu-eng",
         "banking",
         QStringLiteral("Die Bank hat den Zinssatz für Kredite erhöht.\n"
                        "Bitte überweisen Sie den Betrag auf unser Girokonto.\n"
                        "Die Zinsen werden monatlich dem Konto gutgeschrieben.\n"
                        "Für das Darlehen verlangt die Bank eine Sicherheit.\n"
                        "Der Kontoauszug zeigt alle Buchungen und den aktuellen Saldo.\n"),
         {"banking"},
         {"tech", "scie", "med"}},
        {"deu-eng",
         "medicine",
         QStringLiteral("Der Patient klagt über starke Schmerzen in der Brust.\n"
                        "Der Arzt verschreibt ein Medikament gegen Bluthochdruck.\n"
                        "Die Diagnose wurde durch eine Blutuntersuchung bestätigt.\n"
                        "Nach der Operation muss die Wunde täglich verbunden werden.\n"
                        "Die Krankenschwester misst den Puls und den Blutdruck des "
                        "Patienten.\n"),
         {"med"},
         {"tech", "banking", "econ"}},
        {"deu-eng",
         "everyday",
         QStringLiteral("Am Sonntag sind wir mit den Kindern in den Park gegangen.\n"
                        "Das Wetter war schön und die Sonne schien den ganzen Tag.\n"
                        "Danach haben wir bei meiner Mutter Kuchen gegessen.\n"
                        "Am Abend haben wir zusammen einen Film gesehen.\n"),
         {},
         {"econ", "banking", "tech", "computer", "cooking", "sport", "scie"}},
        {"eng-deu",
         "garden-pump manual",
         Windows1252File(QStringLiteral(LARK_SAMPLES "/manual-en-ansi.txt")),
         {},
         {"banking", "sport", "scie", "econ", "med"}},
    };
    for (const auto& c : cases) {
        const auto lex = RealLexicon(c.pair);
        // GTEST_SKIP leaves the whole test body, not just this round of the loop, so the cases
        // after a missing dictionary do not run either.
        if (!lex)
            GTEST_SKIP() << "dictionary " << c.pair << " not installed";
        ASSERT_FALSE(c.text.isEmpty()) << c.what;
        // The first two letters of the pair name the source language: "deu-eng" gives "de" and
        // "eng-deu" gives "en". The target comes from the lexicon itself.
        const Engine engine(lex, QString::fromLatin1(c.pair).left(2), lex->target());
        const QStringList found = DetectedAreas(engine, c.text);
        for (const QString& key : c.must)
            EXPECT_TRUE(found.contains(key)) << c.what << ": " << found.join(u' ').toStdString();
        for (const QString& key : c.mustNot)
            EXPECT_FALSE(found.contains(key)) << c.what << ": " << found.join(u' ').toStdString();
    }
}

// A selected area puts its reading first where another word of the sentence
// is of the area, but only a reading that names the same thing: not one of
// the other part of speech, nor the first reading said at greater length.
TEST(SubjectCount, AnAreaChoosesOnlyAReadingThatNamesTheSameThing) {
    // Builds a noun with its readings spelled out. subjects needs one entry per reading; flags may
    // be left out, and then senseFlags stays empty.
    const auto word = [](const char* base, QStringList senses, std::vector<int> subjects,
                         std::vector<uint8_t> flags = {}) {
        WordChoice w;
        w.source = w.base = QString::fromUtf8(base);
        w.entryPos = w.pos = lexfmt::PosNoun;
        w.senses = std::move(senses);
        w.subjects = std::move(subjects);
        w.senseFlags = std::move(flags);
        return w;
    };
    constexpr int kCooking = 11;
    // In each case the second reading of word carries the area and other supports it. "bank" moves
    // ahead of "bench"; "eat" stays behind because it is flagged as a verb and "meal" as a noun;
    // "piece of merchandise" stays behind because it only wraps the first reading in more words.
    const struct {
        const char* what;
        WordChoice word, other;
        int area;
        const char* first;
    } cases[] = {
        {"the area's reading of another thing comes first",
         word("Bank", {"bench", "bank"}, {0, kBanking}), word("Zins", {"interest"}, {kBanking}),
         kBanking, "bank"},
        {"not a verb for a noun",
         word("Essen", {"meal", "eat"}, {0, kCooking}, {lexfmt::SenseNoun, lexfmt::SenseVerb}),
         word("Kaffee", {"coffee"}, {kCooking}), kCooking, "meal"},
        {"not the first reading at greater length",
         word("Ware", {"merchandise", "piece of merchandise"}, {0, kEcon}),
         word("Preis", {"price"}, {kEcon}), kEcon, "merchandise"},
    };
    for (const auto& c : cases) {
        Analysis a;
        a.words = {c.word, c.other};
        // word() leaves the token positions at their defaults, so without this both words would
        // claim the same place in the sentence.
        a.words[1].firstToken = a.words[1].lastToken = 2;
        // Reorders the readings inside the analysis itself, so the result is read from a.words and
        // the table of cases stays unchanged.
        ChooseByContext(a, QStringLiteral("de"), QStringLiteral("en"), {}, {c.area});
        EXPECT_EQ(a.words[0].senses.front(), QString::fromUtf8(c.first)) << c.what;
    }
}
