#include "outside/basekit/alternatives.h"
#include "test_receiver.h"

#include <QRegularExpression>

using namespace relay32;

class Relay32Engine : public TestLexiconTranslator {
protected:
    void SetUp() override {
        TestLexiconTranslator::SetUp();
        setFlags(0);
    }
};

TEST_F(Relay32Engine, WordsPhrasesCaseNumbersAndSpacing) {
    struct Case {
        const char* source;
        const char* target;
    };
    const Case cases[] = {
        {"Der Kunde hat die Rechnung noch nicht bezahlt.",
         "The customer has not yet paid the invoice."},
        {"Ich bin zu Hause.", "I am at home."}, // the longest entry wins
        {"Guten Morgen!", "Good morning!"},     // sentence-initial phrase keeps its capital
        {"DAS HAUS", "THE HOUSE"},
        {"Das  Haus,\tdas 450,00 € kostet.", "The  house,\tthe 450,00 € kostet."},
        {"Die Kunden haben Häuser.", "The customer have Häuser."}, // base forms by suffix
        {"Der Kunde habe bezahlt.", "The customer has paid."},     // a singular subject agrees
        {"Das Haus ist groß und sie ist groß.", "The house is big and she is big."},
        {"Das Haus ist groß und sie sind groß.", "The house is big and they are big."},
        {"Das Haus ist groß und sie haben Häuser.", "The house is big and they have Häuser."},
        {"Das :t.Haus Kunde:et. ist groß.", "The Haus Kunde is big."}, // exempt from translation
        {"Das Haus :t.ist groß", "The house ist groß"},
        {"Das Essen", "The food"}, // a capital inside a German sentence: the noun
        {"Sie essen", "You eat"},  // a small letter: the verb
        {"Das :t.Haus Kunde:et. ist groß.", "The Haus Kunde is big."}, // exempt from translation
        {"Das Haus :t.ist groß", "The house ist groß"},
        {"Das Essen", "The food"}, // a capital inside a German sentence: the noun
        {"Sie essen", "You eat"},  // a small letter: the verb
    };
    for (const Case& c : cases)
        EXPECT_EQ(translate(QString::fromUtf8(c.source)).target, QString::fromUtf8(c.target))
            << c.source;
}

TEST_F(Relay32Engine, InventedWordIsReportedUnknownAndKept) {
    const SentenceRecord r = translate(
        QStringLiteral("Der Kunde hat den Blorfitz, den Blorfitz und den Quarmel bezahlt."));
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.target,
              QStringLiteral("The customer has the Blorfitz, the Blorfitz and the Quarmel paid."));
    // Each word once, each followed by the separator; "und", missing from
    // the lexicon, is one of the engine's own everyday words.
    EXPECT_EQ(r.unknownWords, QStringLiteral("Blorfitz\x01Quarmel\x01"));
    EXPECT_EQ(r.compounds, QStringLiteral("0"));

    ASSERT_EQ(
        StartFindUnknownWords(handle, &receiver, QStringLiteral("Der Blorfitz hat die Haustür.")),
        Ok);
    ASSERT_TRUE(WaitFor([&] { return receiver.searches.size() == 1; }));
    EXPECT_EQ(receiver.searches[0].unknownWords, QStringLiteral("Blorfitz\x01"));
    EXPECT_EQ(receiver.searches[0].compounds, QStringLiteral("Haust\u00fcr\x01"));
    EXPECT_EQ(receiver.searches[0].status, StatusOk);
}

TEST_F(Relay32Engine, CompoundsOfKnownWordsAreTranslatedThroughTheirParts) {
    struct Case {
        const char* source;
        const char* target;
    };
    const Case cases[] = {
        {"Die Haustür", "The house door"},
        {"Der Arbeitsplatz", "The work place"},         // linking s
        {"Die Kundenrechnung", "The customer invoice"}, // linking n
        {"Die Haustürbank", "The house door bench"},    // a compound modifier
    };
    for (const Case& c : cases) {
        const SentenceRecord r = translate(QString::fromUtf8(c.source));
        EXPECT_EQ(r.target, QString::fromUtf8(c.target)) << c.source;
        EXPECT_EQ(r.compounds, QString::fromUtf8(c.source).section(u' ', 1) + QLatin1Char('\x01'))
            << c.source;
        EXPECT_EQ(r.unknownWords, QStringLiteral("0")) << c.source;
    }
    // Parts that are not all known: the word is unknown, not a compound.
    const SentenceRecord r = translate(QStringLiteral("Die Hausquark"));
    EXPECT_EQ(r.unknownWords, QStringLiteral("Hausquark\x01"));
    EXPECT_EQ(r.compounds, QStringLiteral("0"));
}

TEST_F(Relay32Engine, WordAlternativesMatchTheBraceGroupsAndTheChoiceGoesBack) {
    setFlags(OptWordAlternatives);
    const SentenceRecord r = translate(QStringLiteral("Der Kunde hat bezahlt."));
    // Nouns by default; the group follows its word, the chosen reading first.
    ASSERT_EQ(r.target, QStringLiteral("The customer {customer|client|patron} has paid."));
    ASSERT_EQ(r.selectableCount, 1);
    ASSERT_EQ(r.translations.size(), 3u);
    EXPECT_EQ(r.selectable[0].base, QStringLiteral("kunde"));
    EXPECT_EQ(r.selectable[0].source, QStringLiteral("Kunde"));
    EXPECT_EQ(r.selectable[0].count, 3);

    // What the frame does with the result: parse the groups, point each
    // record into the translations and hand it to its block.
    std::vector<basekit::CAlternatives> blocks;
    ASSERT_EQ(basekit::CAlternatives::parseAlternatives(blocks, r.target, 0, long(r.target.size())),
              r.selectableCount);
    int next = 0;
    for (int i = 0; i < r.selectableCount; ++i) {
        basekit::IAW_SelectableWA_t wa = r.selectable[size_t(i)];
        wa.first = next;
        next += wa.count;
        ASSERT_TRUE(blocks[size_t(i)].setSelectableWA(wa, r.translations));
        blocks[size_t(i)].selectAlternative(1);
    }
    basekit::IAW_Translation_t t;
    ASSERT_EQ(blocks[0].getSelectableWATranslation(2, t), 0);
    EXPECT_EQ(t.text, QStringLiteral("client"));
    EXPECT_TRUE(blocks[0].isWAUsable(2));

    // The user takes "client"; the next translation of the sentence uses it.
    blocks[0].selectAlternative(2);
    basekit::IAW_SelectedWA_t chosen[1];
    basekit::IAW_Translation_t pool[basekit::kMaxTranslationRecords];
    ASSERT_EQ(blocks[0].getSelectedWA(chosen[0], pool, basekit::kMaxTranslationRecords), 3);
    // With the groups on, the chosen reading leads the group too.
    EXPECT_EQ(translate(QStringLiteral("Der Kunde hat bezahlt."), chosen, 1, pool, 3).target,
              QStringLiteral("The client {client|customer|patron} has paid."));
    setFlags(0);
    EXPECT_EQ(translate(QStringLiteral("Der Kunde hat bezahlt."), chosen, 1, pool, 3).target,
              QStringLiteral("The client has paid."));
    // A count that runs past the translations given is not read.
    chosen[0].count = 5;
    EXPECT_EQ(translate(QStringLiteral("Der Kunde hat bezahlt."), chosen, 1, pool, 3).target,
              QStringLiteral("The customer has paid."));
}

TEST_F(Relay32Engine, SourceBracesAndLongTextsDropTheGroups) {
    setFlags(OptWordAlternatives);
    // 40 ambiguous words: only 32 groups fit the record.
    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("Kunde ");
    const SentenceRecord r = translate(many.trimmed());
    EXPECT_EQ(r.selectableCount, 32);
    std::vector<basekit::CAlternatives> blocks;
    EXPECT_EQ(basekit::CAlternatives::parseAlternatives(blocks, r.target, 0, long(r.target.size())),
              32);
    EXPECT_LE(r.translations.size(), size_t(basekit::kMaxTranslationRecords));
}

TEST_F(Relay32Engine, TheLevelDecidesWhichPartsOfSpeechGetAGroup) {
    // Article, noun, verb form, adverbs, adjective, pronoun.
    const QString sentence = QStringLiteral("Der Kunde hat noch nicht sie groß bezahlt.");
    struct Case {
        int level;
        const char* target;
    };
    const Case cases[] = {
        {0, "The customer has not yet paid she big."},
        {10, "The customer {customer|client|patron} has not yet paid she big."},
        {-3, "The customer {customer|client|patron} has not yet paid she big."},
        {20, "The customer {customer|client|patron} has {has|have|own} not yet paid she big."},
        {40, "The customer {customer|client|patron} has {has|have|own} not yet paid she "
             "big {big|large|tall}."},
        {94, "The customer {customer|client|patron} has {has|have|own} not yet paid she "
             "big {big|large|tall}."},
        {95, "The {The|That|Who} customer {customer|client|patron} has {has|have|own} not yet "
             "paid she {she|they|you} big {big|large|tall}."},
    };
    for (const Case& c : cases) {
        OPTION o;
        ASSERT_EQ(GetOptions(handle, o), Ok);
        o.flags = OptWordAlternatives;
        o.alternativesLevel = c.level;
        ASSERT_EQ(SetOptions(handle, o), Ok);
        const SentenceRecord r = translate(sentence);
        EXPECT_EQ(r.target, QString::fromUtf8(c.target)) << c.level;
        EXPECT_EQ(r.selectableCount, int(r.target.count(u'{'))) << c.level;
        // Taking the groups and the blank before each out leaves the plain sentence.
        QString plain = r.target;
        plain.remove(QRegularExpression(QStringLiteral(" \\{[^{}]*\\}")));
        EXPECT_EQ(plain, QStringLiteral("The customer has not yet paid she big.")) << c.level;
    }
    // The option off: no group whatever the level.
    OPTION o;
    ASSERT_EQ(GetOptions(handle, o), Ok);
    EXPECT_EQ(o.alternativesLevel, 95);
    o.flags = 0;
    ASSERT_EQ(SetOptions(handle, o), Ok);
    EXPECT_EQ(translate(sentence).target, QStringLiteral("The customer has not yet paid she big."));
    EXPECT_EQ(OPTION().alternativesLevel, 10); // nouns unless the user asks for more
}

// A sentence that is a letter's formula is translated whole, and none of its
// words is reported unknown (the small lexicon lacks "freundlichen").
TEST_F(Relay32Engine, LetterFormulaLeavesNoUnknownWord) {
    const SentenceRecord r = translate(QStringLiteral("Mit freundlichen Grüßen"));
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.target, QStringLiteral("Kind regards"));
    EXPECT_EQ(r.unknownWords, QStringLiteral("0"));
}
