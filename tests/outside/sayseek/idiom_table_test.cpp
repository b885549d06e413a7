/*
 * Exercises the idiom table from its text format up to its scored hits. The parsing, tokenizing
 * and weighing tests bring their own small inputs, while the Find and FindWord tests run on the
 * built-in collections and so depend on certain idioms being in them. A sentence is split into
 * lowered words, the words are weighed against each idiom's keys, and the result is a percentage
 * that must reach the threshold given to Find.
 */
#include "outside/sayseek/idiom_table.h"

#include <gtest/gtest.h>

using sayseek::IdiomHit;
using sayseek::IdiomTable;

namespace {

// Pair 0 holds German idioms with English translations; pair 1 is the opposite way round.
const IdiomTable& German() {
    const IdiomTable* t = IdiomTable::ForPair(0);
    EXPECT_NE(t, nullptr);
    return *t;
}

// The hit of idiom in hits (a pointer into hits), null when none.
const IdiomHit* FindIdiom(const QList<IdiomHit>& hits, const QString& idiom) {
    // The loop variable has to be a reference, since the address of a copy would be dead on
    // return. The result lives only as long as the list: comparing it with null may use a
    // temporary list, reading through it may not.
    for (const IdiomHit& h : hits)
        if (h.idiom == idiom)
            return &h;
    return nullptr;
}

} // namespace

TEST(IdiomTable, BuiltInCollectionsExistForGermanEnglishBothWays) {
    for (int pair : {0, 1}) {
        QString error;
        const IdiomTable* t = IdiomTable::ForPair(pair, &error);
        ASSERT_NE(t, nullptr) << pair << ": " << error.toStdString();
        // A lower bound instead of an exact count, so entries can be added without touching the
        // test while a collection that loads nearly empty still fails.
        EXPECT_GE(t->Entries().size(), 30u) << pair;
        EXPECT_TRUE(IdiomTable::HasCollection(pair));
    }
    // A refused pair must do both, return null and fill the error, and HasCollection has to agree
    // with ForPair about it.
    for (int pair : {-1, 2, 7, 10, 11}) {
        QString error;
        EXPECT_EQ(IdiomTable::ForPair(pair, &error), nullptr) << pair;
        EXPECT_FALSE(error.isEmpty()) << pair;
        EXPECT_FALSE(IdiomTable::HasCollection(pair)) << pair;
    }
}

TEST(IdiomTable, ParseReadsEntriesAndSkipsCommentsAndBlankLines) {
    // An entry is idiom, translation and keys, parted by tabs. Blanks part the keys and a bar
    // parts the alternatives of one key, so "schwein hab*|hat" is two keys, the second with two
    // forms.
    const auto t =
        IdiomTable::Parse(QStringLiteral("# comment\n\n"
                                         "die Nase voll haben\tto be fed up\tNase voll\r\n"
                                         "Schwein haben\tto be lucky\tschwein hab*|hat\n"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Entries().size(), 2u);
    EXPECT_EQ(t->Entries()[0].translation, QStringLiteral("to be fed up"));
    // The text says "Nase" but the key is stored lowered, which lets it meet the lowered words
    // that Tokenize gives.
    EXPECT_EQ(t->Entries()[0].keys[0], QStringList{QStringLiteral("nase")});
    EXPECT_EQ(t->Entries()[1].keys[1],
              (QStringList{QStringLiteral("hab*"), QStringLiteral("hat")}));
}

TEST(IdiomTable, ParseRejectsBrokenLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"ok\tok\tok\nno tabs here", "line 2"},
        {"idiom\ttranslation", "line 1"},
        {"a\tb\tc\td", "line 1"},
        {"\ttranslation\tkey", "line 1"},
        {"idiom\ttranslation\t   ", "line 1"},
        {"idiom\ttranslation\tkey *", "bad word pattern"}, // would match every word
        {"idiom\ttranslation\tke;y", "bad word pattern"},
        {"idiom\ttranslation\t||", "line 1"},
        {"# only a comment\n", "no idioms"},
        {"", "no idioms"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        QString error;
        EXPECT_FALSE(IdiomTable::Parse(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)))
            << c.text << " -> " << error.toStdString();
    }
}

TEST(IdiomTable, TokenizeLowersWordsAndKeepsInnerApostrophes) {
    EXPECT_EQ(IdiomTable::Tokenize(QStringLiteral("Hals- und Beinbruch!")),
              (QStringList{"hals", "und", "beinbruch"}));
    // The typographic apostrophe becomes the plain one, so "someone’s" matches a key written
    // either way. Quotes around a word are not inner apostrophes and fall away: 'now' gives now.
    EXPECT_EQ(IdiomTable::Tokenize(QStringLiteral("Don't pull someone\u2019s LEG 'now'")),
              (QStringList{"don't", "pull", "someone's", "leg", "now"}));
    EXPECT_EQ(IdiomTable::Tokenize(QStringLiteral("Öl ins Feuer gießen")),
              (QStringList{"öl", "ins", "feuer", "gießen"}));
    // Punctuation alone gives an empty list, not a list of empty words.
    EXPECT_TRUE(IdiomTable::Tokenize(QStringLiteral(" .,;- ")).isEmpty());
}

TEST(IdiomTable, KeyWeightPrefersTheWrittenFormOverAWildcard) {
    // One key with three alternatives: two written out and one pattern. The best that applies
    // decides the weight.
    const QStringList key{"bären", "*bind*", "band"};
    EXPECT_EQ(IdiomTable::KeyWeight(key, "bären"), 1.0);
    EXPECT_EQ(IdiomTable::KeyWeight(key, "band"), 1.0);
    EXPECT_EQ(IdiomTable::KeyWeight(key, "aufbinden"), sayseek::kWildcardWeight);
    // A star also stands for no letters at all, so "*bind*" takes the bare "bind".
    EXPECT_EQ(IdiomTable::KeyWeight(key, "bind"), sayseek::kWildcardWeight);
    // Without a star the whole word must agree; the beginning of "bären" is not enough.
    EXPECT_EQ(IdiomTable::KeyWeight(key, "bär"), 0.0);
    // With a star inside, both ends must fit: "aufgebunden" begins with auf and ends with en,
    // while "aufbau" has only the beginning.
    EXPECT_EQ(IdiomTable::KeyWeight({"auf*en"}, "aufgebunden"), sayseek::kWildcardWeight);
    EXPECT_EQ(IdiomTable::KeyWeight({"auf*en"}, "aufbau"), 0.0);
}

TEST(IdiomTable, InflectedGermanIdiomScoresBelowTheWrittenForm) {
    const QString bear = QStringLiteral("jemandem einen Bären aufbinden");
    // "Bären" as written, "aufgebunden" only through "*bund*": (1 + 0.85) / 2.
    const QString sentence = QStringLiteral("Er hat mir gestern einen riesigen Bären aufgebunden.");
    const QList<IdiomHit> hits = German().Find(sentence, 50);
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(hits[0].idiom, bear);
    EXPECT_EQ(hits[0].translation, QStringLiteral("to pull someone's leg"));
    // 1.85 / 2 is 0.925, reported as 93. The threshold is inclusive and meets the rounded figure:
    // 93 still keeps the hit although 92.5 lies below it, and 94 drops it.
    EXPECT_EQ(hits[0].percentage, 93);
    EXPECT_NE(FindIdiom(German().Find(sentence, 93), bear), nullptr);
    EXPECT_EQ(FindIdiom(German().Find(sentence, 94), bear), nullptr);

    const QList<IdiomHit> exact = German().Find(QStringLiteral("Da liegt der Hund begraben."), 100);
    ASSERT_EQ(exact.size(), 1);
    EXPECT_EQ(exact[0].idiom, QStringLiteral("da liegt der Hund begraben"));
    EXPECT_EQ(exact[0].percentage, 100);
}

TEST(IdiomTable, WordsOutOfOrderOrFarApartOrAloneCountLess) {
    const QString thumbs = QStringLiteral("die Daumen drücken");
    // The finite verb before its object: every word found, order lost.
    // The hits stay in a list of their own: FindIdiom points into it.
    const QList<IdiomHit> inverted = German().Find(QStringLiteral("Ich drücke dir die Daumen."), 1);
    // Threshold 1 lets weak hits through, so the score itself can be checked. A wildcard match for
    // one of the two keys would already bring it down to 93; at 95 both count in full and the lost
    // order costs five points.
    const IdiomHit* h = FindIdiom(inverted, thumbs);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->percentage, 95);
    // Both words, but too far apart to belong together.
    EXPECT_EQ(FindIdiom(German().Find(QStringLiteral("Die Daumen taten ihm weh, weil er den ganzen "
                                                     "Tag lang mit aller Kraft auf den Knopf "
                                                     "drücken musste."),
                                      1),
                        thumbs),
              nullptr);
    // One word of two is not an idiom, whatever the threshold.
    EXPECT_EQ(
        FindIdiom(German().Find(QStringLiteral("Er hat sich den Daumen verletzt."), 1), thumbs),
        nullptr);
    // Partly there: two of three keys, both as written.
    const QList<IdiomHit> partial = German().Find(QStringLiteral("Nagel und Kopf"), 1);
    const IdiomHit* nail = FindIdiom(partial, QStringLiteral("den Nagel auf den Kopf treffen"));
    ASSERT_NE(nail, nullptr);
    // 2 / 3 is 66.7, rounded to 67. The verb is the key that is missing.
    EXPECT_EQ(nail->percentage, 67);
}

TEST(IdiomTable, HitsComeBestFirstAndSentencesWithoutIdiomsGiveNone) {
    const QList<IdiomHit> hits =
        German().Find(QStringLiteral("Da liegt der Hund begraben, und er hat mir einen Bären "
                                     "aufgebunden."),
                      50);
    // Two hits are needed for the loop below to compare anything. Equal neighbours are allowed
    // there.
    ASSERT_GE(hits.size(), 2);
    for (qsizetype i = 1; i < hits.size(); ++i)
        EXPECT_GE(hits[i - 1].percentage, hits[i].percentage);
    EXPECT_EQ(hits[0].percentage, 100);
    EXPECT_TRUE(German().Find(QStringLiteral("Das Wetter ist heute schön."), 1).isEmpty());
    EXPECT_TRUE(German().Find(QString(), 1).isEmpty());

    const IdiomTable* english = IdiomTable::ForPair(1);
    ASSERT_NE(english, nullptr);
    // "beating" still gives 100 for an idiom listed with "to beat": the score measures the keys,
    // not the wording of the idiom.
    const QList<IdiomHit> en = english->Find(QStringLiteral("Stop beating around the bush!"), 80);
    ASSERT_FALSE(en.isEmpty());
    EXPECT_EQ(en[0].idiom, QStringLiteral("to beat around the bush"));
    EXPECT_EQ(en[0].translation, QStringLiteral("um den heißen Brei herumreden"));
    EXPECT_EQ(en[0].percentage, 100);
}

TEST(IdiomTable, FindWordListsTheIdiomsContainingTheWord) {
    const QList<IdiomHit> hits = German().FindWord(QStringLiteral("Feuer"));
    EXPECT_NE(FindIdiom(hits, QStringLiteral("Öl ins Feuer gießen")), nullptr);
    EXPECT_NE(FindIdiom(hits, QStringLiteral("mit dem Feuer spielen")), nullptr);
    // Finding the two expected idioms is not enough; an unrelated idiom among the hits must fail
    // as well.
    for (const IdiomHit& h : hits)
        EXPECT_TRUE(h.idiom.contains(QStringLiteral("Feuer"))) << h.idiom.toStdString();
    // The argument is one word. Two words give nothing, not the hits of either.
    EXPECT_TRUE(German().FindWord(QStringLiteral("zwei Wörter")).isEmpty());
    EXPECT_TRUE(German().FindWord(QStringLiteral("Wetter")).isEmpty());
}
