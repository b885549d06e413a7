/*
 * Covers the reading and writing of sentence pairs as TMX or tab-separated text, and the
 * operations on pairs held in memory. ReadExchange and WriteExchange take either format; a failed
 * read gives a message that names the file and leaves no pairs behind. Inline codes of a TMX
 * segment turn into short tags in the text, while their full markup is kept beside it in the pair.
 * PairDetails packs that markup into a string, from which TargetAsText later knows which tags to
 * drop.
 */
#include "outside/recallpane/exchange.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace recallpane;

namespace {
// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper, not the calling
// test; the file is closed, and so flushed, on return.
void Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

TEST(Exchange, TmxAndTsvWrittenHereReadBackToTheSamePairs) {
    QTemporaryDir dir;
    ExchangeFile file;
    file.sourceLang = "de";
    file.targetLang = "en";
    // The texts hold what each format has to escape: & and < for TMX, tabs and backslashes for the
    // text file, and double blanks that must not be merged.
    file.pairs = {{"Der Hund & die <Katze>.", "The dog & the <cat>."},
                  {"Zwei  Blanks\tund Tab.", "Two  blanks\tand tab."},
                  {"Zeile\\eins", "Line\\one"}};
    for (const char* name : {"x.tmx", "x.txt"}) {
        const QString path = dir.filePath(name);
        QString error;
        ASSERT_TRUE(WriteExchange(path, file, &error)) << error.toStdString();
        ExchangeFile back;
        ASSERT_TRUE(ReadExchange(path, "de", "en", &back, &error)) << error.toStdString();
        ASSERT_EQ(back.pairs.size(), file.pairs.size()) << name;
        for (size_t i = 0; i < file.pairs.size(); ++i) {
            EXPECT_EQ(back.pairs[i].source, file.pairs[i].source) << name;
            EXPECT_EQ(back.pairs[i].target, file.pairs[i].target) << name;
        }
    }
}

TEST(Exchange, TmxOfAnotherToolWithPropsAndInlineCodes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.tmx");
    Write(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tmx SYSTEM "tmx14.dtd">
<tmx version="1.4">
  <header creationtool="OtherTool" creationtoolversion="3.1" segtype="sentence" o-tmf="x"
          adminlang="en-US" srclang="de-DE" datatype="rtf">
    <prop type="x-client">ACME</prop>
    <note>exported for testing</note>
  </header>
  <body>
    <tu tuid="1" creationdate="20200101T101010Z">
      <prop type="x-domain">IT</prop>
      <tuv xml:lang="de-DE"><seg>Klicken Sie auf <bpt i="1">{\b </bpt>Speichern<ept i="1">}</ept>.</seg></tuv>
      <tuv xml:lang="en-US"><seg>Click <bpt i="1">{\b </bpt>Save<ept i="1">}</ept>.</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="fr-FR"><seg>Bonjour</seg></tuv>
      <tuv xml:lang="de-DE"><seg>Guten Tag<ph x="1">&lt;br/&gt;</ph></seg></tuv>
      <tuv xml:lang="en-GB"><seg>Good <hi type="b">day</hi></seg></tuv>
    </tu>
  </body>
</tmx>
)");
    ExchangeFile file;
    QString error;
    // The short codes match the longer ones: de finds de-DE, en finds en-US in the first unit and
    // en-GB in the second. The French variant is passed over.
    ASSERT_TRUE(ReadTmx(path, "de", "en", &file, &error)) << error.toStdString();
    ASSERT_EQ(file.pairs.size(), 2u);
    // Inline codes are the archive's format tags, a code's end pairs with
    // its start; <hi> keeps its text; the variants keep their full codes.
    EXPECT_EQ(file.pairs[0].source, "Klicken Sie auf {1}Speichern{/1}.");
    EXPECT_EQ(file.pairs[0].target, "Click {1}Save{/1}.");
    ASSERT_EQ(file.pairs[0].sourceCodes.size(), 2);
    EXPECT_EQ(file.pairs[0].sourceCodes[1].first, "{/1}");
    EXPECT_EQ(file.pairs[0].sourceCodes[1].second, "<ept i=\"1\">}</ept>");
    EXPECT_EQ(file.pairs[1].source, "Guten Tag{1}");
    EXPECT_EQ(file.pairs[1].target, "Good day");
    EXPECT_EQ(file.pairs[1].targetLang, "en-GB");
    EXPECT_EQ(DirectionOf(file.sourceLang, file.targetLang), 0);
}

// Only the tags a pair's codes name leave its target; other braces are text.
TEST(Exchange, TargetAsTextDropsOnlyThePairsOwnFormatTags) {
    ExchangePair coded{"Quelle {1}x{/1}", "Press {1}Start{/1}.{2}"};
    coded.targetCodes = {{"{1}", "<bpt i=\"1\">{\\b </bpt>"},
                         {"{/1}", "<ept i=\"1\">}</ept>"},
                         {"{2}", "<ph x=\"2\">\\line </ph>"}};
    // Here {1}, {/1} and {2} are known as tags, so Press {1}Start{/1}.{2} comes out as Press
    // Start.
    const QString details = PairDetails(coded);
    struct Case {
        QString target, details, text;
    } cases[] = {
        {coded.target, details, "Press Start."},
        // A tag number the codes do not name, and a user's braces, stay.
        {"Take {3} and {1}{a|b}{/1} {x}.", details, "Take {3} and {a|b} {x}."},
        // Without details nothing is a tag.
        {coded.target, QString(), coded.target},
        {coded.target, PairDetails({"a", "b"}), coded.target},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetAsText(c.target, c.details), c.text) << c.target.toStdString();
}

TEST(Exchange, BrokenFilesAreRefusedWithAMessage) {
    QTemporaryDir dir;
    // Each file breaks another rule: the XML stops inside a variant, the root is not tmx, the body
    // is absent, and the second line has no tab.
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"cut.tmx", "<tmx version=\"1.4\"><header srclang=\"de\"/><body><tu><tuv xml:lang=\"de\">"},
        {"html.tmx", "<html><body>no</body></html>"},
        {"nobody.tmx", "<tmx version=\"1.4\"><header srclang=\"de\"/></tmx>"},
        {"bad.txt", "Quelle\tZiel\nohne Tabulator\n"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        Write(path, c.data);
        ExchangeFile file;
        QString error;
        EXPECT_FALSE(ReadExchange(path, "de", "en", &file, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.name)) << error.toStdString();
        // A partly read file must not hand over pairs; the first line of bad.txt does have its
        // tab.
        EXPECT_TRUE(file.pairs.empty());
    }
}

TEST(Exchange, InvertAndMerge) {
    ExchangeFile a{"de", "en", {{"Eins", "One"}, {"Zwei", "Two"}}};
    ExchangeFile b{"de", "en", {{"Zwei", "Two!"}, {"Drei", "Three"}}};
    // Both the languages and the two texts of each pair change places; the order of the pairs
    // stays.
    const ExchangeFile inv = Inverted(a);
    EXPECT_EQ(inv.sourceLang, "en");
    EXPECT_EQ(inv.pairs[1].source, "Two");
    EXPECT_EQ(inv.pairs[1].target, "Zwei");
    const ExchangeFile m = Merged({a, b});
    ASSERT_EQ(m.pairs.size(), 3u);
    // For the same source the later file wins but keeps the earlier place: Eins, Zwei with Two!,
    // then Drei.
    EXPECT_EQ(m.pairs[1].target, "Two!");
    EXPECT_EQ(m.pairs[2].source, "Drei");
}
