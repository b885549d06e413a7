#include "outside/basekit/alternatives.h"
#include "test_receiver.h"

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
         "The customer has the invoice not yet paid."},
        {"Ich bin zu Hause.", "I am at home."}, // the longest entry wins
        {"Guten Morgen!", "Good morning!"},     // sentence-initial phrase keeps its capital
        {"DAS HAUS", "THE HOUSE"},
        {"Das  Haus,\tdas 450,00 € kostet.", "The  house,\tthe 450,00 € kostet."},
        {"Die Kunden haben Häuser.", "The customer have Häuser."}, // base forms by suffix
        {"Der Kunde habe bezahlt.", "The customer has paid."},     // a singular subject agrees
        {"Das Haus ist groß und sie ist groß.", "The house is big und she is big."},
        {"Das Haus ist groß und sie sind groß.", "The house is big und they are big."},
        {"Das Haus ist groß und sie haben Häuser.", "The house is big und they have Häuser."},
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
    const SentenceRecord r =
        translate(QStringLiteral("Der Kunde hat den Blorfitz und den Blorfitz bezahlt."));
    EXPECT_EQ(r.status, StatusOk);
    EXPECT_EQ(r.target, QStringLiteral("The customer has the Blorfitz und the Blorfitz paid."));
    // Each word once, each followed by the separator.
    EXPECT_EQ(r.unknownWords, QStringLiteral("Blorfitz\x01und\x01"));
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
    ASSERT_EQ(r.target,
              QStringLiteral("{The|That|Who} {customer|client|patron} {has|have|own} paid."));
    ASSERT_EQ(r.selectableCount, 3);
    ASSERT_EQ(r.translations.size(), 9u);
    EXPECT_EQ(r.selectable[1].base, QStringLiteral("kunde"));
    EXPECT_EQ(r.selectable[1].source, QStringLiteral("Kunde"));
    EXPECT_EQ(r.selectable[1].count, 3);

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
    ASSERT_EQ(blocks[1].getSelectableWATranslation(2, t), 0);
    EXPECT_EQ(t.text, QStringLiteral("client"));
    EXPECT_TRUE(blocks[1].isWAUsable(2));

    // The user takes "client"; the next translation of the sentence uses it.
    blocks[1].selectAlternative(2);
    basekit::IAW_SelectedWA_t chosen[1];
    basekit::IAW_Translation_t pool[basekit::kMaxTranslationRecords];
    ASSERT_EQ(blocks[1].getSelectedWA(chosen[0], pool, basekit::kMaxTranslationRecords), 3);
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
