// The choice of readings on the sentences of the sample business letter: the
// fixture lexicon lists the readings of the frequent words in the rough order
// of a large dictionary, and the engine must still pick the everyday one.
#include "outside/relay32/engine.h"
#include "outside/relay32/records.h"
#include "outside/relay32/segmenter.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace relay32;

namespace {

// Each test gets its own instance, so SetUp reloads the lexicon and the letter every time. Its
// ASSERT checks are fatal failures, which make googletest skip the test body, so no test runs
// without a lexicon or on an unread letter.
class Relay32ReadingChoice : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        lexicon = Lexicon::open(QStringLiteral(LARK_TEST_LEXICONS "/letter-de-en.lex"), &error);
        ASSERT_TRUE(lexicon) << qPrintable(error);
        QFile f(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringDecoder cp1252("windows-1252");
        // The decoder converts only when its result is assigned to the QString, so hasError() has
        // to be asked after this line.
        const QString text = cp1252(f.readAll());
        ASSERT_FALSE(cp1252.hasError());
        // The pairs are start and end offsets into text. Trimming lets the tests name a sentence
        // by its first visible characters, and blank pieces are dropped.
        for (const auto& [s, e] : SplitSentences(QStringLiteral("de"), text, true))
            if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
                sentences << t;
    }

    // Takes the first sentence in letter order with this case-sensitive prefix, so a prefix must
    // be long enough to single out its sentence.
    QString sentence(const char* start) const {
        for (const QString& s : sentences)
            if (s.startsWith(QString::fromUtf8(start)))
                return s;
        return {};
    }

    std::shared_ptr<const Lexicon> lexicon;
    QStringList sentences;
};

// Compares the whole source text with case, so "Die" does not match "die", and a phrase such as
// "bis zum" is found only if the analysis kept it as one entry. The pointer leads into a.words, so
// the Analysis must outlive it.
const WordChoice* wordOf(const Analysis& a, const QString& source) {
    for (const WordChoice& w : a.words)
        if (w.source == source)
            return &w;
    return nullptr;
}

} // namespace

TEST_F(Relay32ReadingChoice, KeyWordsOfTheSampleLetterTakeTheirEverydayReading) {
    struct Case {
        const char* sentence; // how the sentence of the letter starts
        std::vector<std::pair<const char*, const char*>> words; // source -> first reading
    };
    // The same word can need different readings: "vom" is "of" after "vielen Dank" but "from" in
    // the "Hinweis:" sentence. Capitals count too: "Wir" opening its sentence gives "We", while
    // "Unsere" after the colon gives "our".
    const Case cases[] = {
        {"1. Das Angebot",
         {{"Das", "The"}, {"Angebot", "offer"}, {"ist", "is"}, {"bis zum", "until the"}}},
        {"2. Die Zahlung",
         {{"ist", "is"}, {"innerhalb von", "within"}, {"Tagen", "days"}, {"fällig", "due"}}},
        {"3. Bei Abnahme",
         {{"Bei", "At"}, {"von", "of"}, {"mehr als", "more than"}, {"wir", "we"}}},
        {"Wir würden",
         {{"Wir", "We"}, {"uns", "us"}, {"wieder", "again"}, {"Ihnen", "you"}, {"zu", "to"}}},
        {"Sie erreichen", {{"Sie", "You"}, {"mich", "me"}, {"unter", "at"}, {"der", "the"}}},
        {"vielen Dank",
         {{"vielen Dank", "many thanks"}, {"für", "for"}, {"Ihre", "your"}, {"vom", "of"}}},
        {"Hinweis:", {{"Unsere", "our"}, {"sind", "are"}, {"vom", "from"}, {"bis", "until"}}},
        {"Die Lieferung",
         {{"Die", "The"}, {"innerhalb von", "within"}, {"nach", "after"}, {"Ihrer", "of your"}}},
    };
    const Engine engine(lexicon, QStringLiteral("de"), QStringLiteral("en"));
    for (const Case& c : cases) {
        const QString s = sentence(c.sentence);
        ASSERT_FALSE(s.isEmpty()) << c.sentence;
        const Analysis a = engine.analyse(s, {}, {}, {});
        for (const auto& [source, reading] : c.words) {
            const WordChoice* w = wordOf(a, QString::fromUtf8(source));
            // Fatal, because the lines below dereference w; a wrong reading further down only
            // reports and lets the remaining words run.
            ASSERT_TRUE(w) << source << " in " << qPrintable(s);
            ASSERT_FALSE(w->senses.isEmpty()) << source;
            EXPECT_EQ(w->senses.front(), QString::fromUtf8(reading))
                << source << " in " << qPrintable(s);
        }
    }
}

TEST_F(Relay32ReadingChoice, TheDictionarysOtherReadingsStayAlternatives) {
    const Engine engine(lexicon, QStringLiteral("de"), QStringLiteral("en"));
    const Analysis a = engine.analyse(sentence("1. Das Angebot"), {}, {}, {});
    const WordChoice* ist = wordOf(a, QStringLiteral("ist"));
    ASSERT_TRUE(ist);
    // Compares the complete list, so a lost, added or reordered alternative fails even while "is"
    // stays first.
    EXPECT_EQ(ist->senses, (QStringList{"is", "his", "be", "existence"}));
    // Subjects run parallel to the readings, one entry for each.
    EXPECT_EQ(ist->subjects.size(), size_t(ist->senses.size()));
    // A noun with a capital inside the sentence is not read as the verb.
    const Analysis b = engine.analyse(sentence("2. Die Zahlung"), {}, {}, {});
    const WordChoice* tagen = wordOf(b, QStringLiteral("Tagen"));
    ASSERT_TRUE(tagen);
    // The base tells the noun "tag" from the verb "tagen", whose infinitive is spelled like this
    // dative plural.
    EXPECT_EQ(tagen->base, QStringLiteral("tag"));
    EXPECT_EQ(engine.render(b, false), QStringLiteral("2. The payment is due within 30 days."));
}

TEST_F(Relay32ReadingChoice, TheDefaultGroupsKeepTheLetterReadable) {
    const Engine engine(lexicon, QStringLiteral("de"), QStringLiteral("en"));
    const uint8_t groupPos = GroupPosForLevel(OPTION().alternativesLevel);
    int words = 0, groups = 0;
    for (const QString& s : sentences) {
        const Analysis a = engine.analyse(s, {}, {}, {});
        words += int(a.words.size());
        // Counted afresh for each sentence, then added to the total.
        int g = 0;
        const QString target = engine.render(a, groupPos, 32, -1, &g);
        groups += g;
        for (const WordChoice& w : a.words)
            if (Engine::offersGroup(w, groupPos)) {
                // The three bits are tested together, so a word carrying even one of them must not
                // offer a group.
                EXPECT_FALSE(w.pos &
                             (lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction))
                    << qPrintable(w.source) << " in " << qPrintable(s);
            }
        // Each group stands behind its word: erasing the groups and the
        // blank before each gives the plain translation, without doubled blanks.
        QString erased = target;
        // Removes the blank along with the braces: "The offer {offer|tender}" becomes "The offer".
        erased.remove(QRegularExpression(QStringLiteral(" \\{[^{}]*\\}")));
        EXPECT_EQ(erased, engine.render(a, 0)) << qPrintable(s);
        EXPECT_FALSE(erased.contains(u'{') || erased.contains(u'}')) << qPrintable(s);
    }
    // Makes sure the ratio below is measured on a real amount of text.
    ASSERT_GT(words, 50);
    EXPECT_GT(groups, 0);
    // At most one word in four may carry a group; multiplying avoids rounding, so 61 words allow
    // 15 groups, not 16.
    EXPECT_LE(groups * 4, words);
}

TEST_F(Relay32ReadingChoice, AGroupOffersAtMostFiveReadingsInTheirRank) {
    const Engine engine(lexicon, QStringLiteral("de"), QStringLiteral("en"));
    Analysis a = engine.analyse(QStringLiteral("Das Angebot"), {}, {}, {});
    ASSERT_EQ(a.words.size(), 2u);
    // Overwrites the readings after the analysis, so the result depends on render alone. Of these
    // seven, the first five appear in this order and "deal" and "pitch" are cut. The size check
    // above protects the index.
    a.words[1].senses = {"offer", "tender", "quote", "bid", "proposal", "deal", "pitch"};
    // Only nouns are asked for, so "The" gets no group.
    EXPECT_EQ(engine.render(a, lexfmt::PosNoun),
              QStringLiteral("The offer {offer|tender|quote|bid|proposal}"));
    EXPECT_EQ(engine.render(a, 0), QStringLiteral("The offer"));
}
