// The engine's language data files: every compiled-in file loads without a
// bad line, and a bad line is named by file and line and left out.
#include "outside/relay32/data_tables.h"
#include "outside/relay32/first_readings.h"

#include <gtest/gtest.h>

using namespace relay32;

TEST(Relay32DataTables, EveryDataFileLoadsWithoutABadLine) {
    const QStringList files = DataFiles();
    ASSERT_TRUE(files.contains(QStringLiteral("de-en/first-readings.tsv")));
    ASSERT_TRUE(files.contains(QStringLiteral("en-de/verb-readings.tsv")));
    for (const QString& f : files) {
        const DataLayout layout = DataFileLayout(f);
        ASSERT_GT(layout.columns, 0) << qPrintable(f) << " is a file no part of the engine reads";
        QStringList errors;
        const auto rows =
            ParseDataTable(f, DataFileText(f), layout.columns, &errors, layout.firstColumn);
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
        EXPECT_FALSE(rows.empty()) << qPrintable(f);
    }
    // The engine reads them: a form, an article before a word, a verb.
    const QString de = QStringLiteral("de"), en = QStringLiteral("en");
    EXPECT_EQ(CuratedReading(de, en, QStringLiteral("Sie")).text, QStringLiteral("you"));
    EXPECT_TRUE(CuratedReading(de, en, QStringLiteral("der")).article);
    EXPECT_EQ(CuratedVerbReading(en, de, QStringLiteral("work")), QStringLiteral("arbeiten"));
    EXPECT_TRUE(StartsCuratedPhrase(de, en, QStringLiteral("noch")));
    EXPECT_EQ(CuratedPredicateReading(de, en, QStringLiteral("weiß")), QStringLiteral("white"));
}

// Every set the clause rules ask for has words, and a word-sets file names no
// set the rules never ask for (the reader refuses such a line).
TEST(Relay32DataTables, EveryWordSetOfTheClauseRulesIsInTheData) {
    for (const char* language : {"de", "en", "fr"}) {
        const QString l = QString::fromLatin1(language);
        const QStringList names = WordSetNames(l);
        ASSERT_FALSE(names.isEmpty()) << language;
        for (const QString& name : names)
            EXPECT_FALSE(WordSet(l, name).isEmpty()) << language << " " << qPrintable(name);
    }
    EXPECT_TRUE(WordSet(QStringLiteral("fr"), QStringLiteral("auxiliaries")).contains("était"));
    EXPECT_TRUE(WordSet(QStringLiteral("de"), QStringLiteral("auxiliaries")).contains("möchte"));
    EXPECT_FALSE(WordSet(QStringLiteral("en"), QStringLiteral("auxiliaries")).contains("était"));
    EXPECT_TRUE(WordSet(QStringLiteral("de"), QStringLiteral("no such set")).isEmpty());

    QStringList errors;
    const auto rows =
        ParseDataTable(QStringLiteral("fr/word-sets.tsv"), "clitics\ty\nadverbs\tvite\n", 2,
                       &errors, DataFileLayout(QStringLiteral("fr/word-sets.tsv")).firstColumn);
    EXPECT_EQ(rows.size(), 1u);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("fr/word-sets.tsv:2: \"adverbs\" is none of")))
        << qPrintable(errors[0]);
}

TEST(Relay32DataTables, ABadLineIsNamedByFileAndLineAndLeftOut) {
    const QByteArray text = "# note\n"
                            "word\tder\tthe\n"
                            "\n"
                            "word\tdie the\n"          // 4: a field short
                            "noun\tHaus\thouse\n"      // 5: unknown kind
                            "word\t\tempty\n"          // 6: empty field
                            "article\tein\ta\textra\n" // 7: a field too many
                            "article\tdas\tthe\r\n";   // Windows line end
    QStringList errors;
    const auto rows = ParseDataTable(QStringLiteral("de-en/first-readings.tsv"), text, 3, &errors,
                                     {QStringLiteral("article"), QStringLiteral("word")});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (QStringList{"word", "der", "the"}));
    EXPECT_EQ(rows[1].fields, (QStringList{"article", "das", "the"}));
    EXPECT_EQ(rows[1].line, 8);
    ASSERT_EQ(errors.size(), 4);
    const char* expected[] = {
        "de-en/first-readings.tsv:4: 3 tab-separated fields expected, 2 found",
        "de-en/first-readings.tsv:5: \"noun\" is none of article, word",
        "de-en/first-readings.tsv:6: an empty field",
        "de-en/first-readings.tsv:7: 3 tab-separated fields expected, 4 found"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(errors[i], QString::fromUtf8(expected[i]));
}

// Every set, list and map the clause rules ask for has words; lists keep the
// order of their lines, words keep their capitals, and a rule file naming a
// set no rule reads is refused line by line.
TEST(Relay32DataTables, EveryRuleWordSetAndMapIsInTheData) {
    int sets = 0, maps = 0;
    for (const char* folder : {"de", "en", "fr", "it", "es", "nl", "names", "de-en", "en-de", "fr-de"}) {
        const QString f = QString::fromLatin1(folder);
        for (const QString& name : RuleWordNames(f)) {
            ++sets;
            const QByteArray n = name.toUtf8();
            EXPECT_FALSE(RuleWords(folder, n.constData()).isEmpty()) << folder << " " << n.data();
            EXPECT_EQ(RuleList(folder, n.constData()).size(),
                      RuleWords(folder, n.constData()).size())
                << folder << " " << n.data() << ": a word twice in one set";
        }
        for (const QString& name : RuleMapNames(f)) {
            ++maps;
            const QByteArray n = name.toUtf8();
            EXPECT_FALSE(RuleMap(folder, n.constData()).isEmpty()) << folder << " " << n.data();
        }
    }
    EXPECT_GT(sets, 50);
    EXPECT_GT(maps, 5);
    EXPECT_EQ(RuleList("de", "verb-table-prefixes"), (QStringList{"ab", "teil", "ein"}));
    EXPECT_TRUE(RuleWords("de", "dative-determiners").contains("Ihrem"));
    EXPECT_EQ(RuleMap("en-de", "dative-pronouns").value("you"), QStringLiteral("Ihnen"));
    EXPECT_TRUE(RuleWords("de", "no such set").isEmpty());

    QStringList errors;
    const auto rows = ParseDataTable(
        QStringLiteral("en-de/rule-maps.tsv"), "dative-pronouns\tme\tmir\nadverbs\tsoon\tbald\n", 3,
        &errors, DataFileLayout(QStringLiteral("en-de/rule-maps.tsv")).firstColumn);
    EXPECT_EQ(rows.size(), 1u);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith(QStringLiteral("en-de/rule-maps.tsv:2: \"adverbs\" is none of")))
        << qPrintable(errors[0]);
}

// The verbs with a fixed preposition: five fields, and the reflexive mark.
TEST(Relay32DataTables, VerbsWithAFixedPrepositionLoad) {
    const auto rows = LoadDataTable(QStringLiteral("de-en/verb-prepositions.tsv"), 5);
    ASSERT_GT(rows.size(), 30u);
    for (const DataRow& r : rows)
        EXPECT_TRUE(r.fields[4] == u"reflexive" || r.fields[4] == u"plain")
            << "de-en/verb-prepositions.tsv:" << r.line;
}
