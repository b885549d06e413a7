// The user dictionary in TBX: what export writes imports back to the same
// entries; files of other tools (the older martif form) are read; broken or
// foreign files change nothing.
#include "outside/memlexbridge/tbx.h"
#include "outside/tonguekit/tonguekit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace memlexbridge {
namespace {

using lexwright::WordListEntry;

class Tbx : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(dictionary.Open(dir.filePath("user.sqlite"), &error));
    }
    // Reduces the stored entries to the four fields that a file carries, so that two databases can
    // be compared. The comparison includes the order in which Entries returns them.
    QList<WordListEntry> Stored(const lexwright::UserDictionary& d) const {
        QList<WordListEntry> out;
        for (const lexwright::UserEntry& e : d.Entries(pair))
            out.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
        return out;
    }
    // The file is closed on return, so an import that follows reads the complete data.
    void Write(const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Declared before the dictionary and therefore destroyed after it, so the database is closed
    // before its folder is removed.
    QTemporaryDir dir;
    lexwright::UserDictionary dictionary;
    QString error;
    // Entries are added and listed under this pair, while export and import are given direction 0.
    // The two have to match, or Stored would look at other entries than the ones exported.
    const int pair = tonguekit::GetReverseLanguagePair(0);
};

TEST_F(Tbx, ExportedFileImportsBackToTheSameEntries) {
    // The second entry holds characters that XML has to escape and leaves both optional fields
    // empty; the third has a headword of several words.
    const QList<WordListEntry> entries = {
        {QStringLiteral("Geschäftsbrief"), QStringLiteral("business letter"),
         QStringLiteral("noun"), QStringLiteral("Economy")},
        {QStringLiteral("Rück<frage> & \"Co\""), QStringLiteral("query"), QString(), QString()},
        {QStringLiteral("zur Verfügung stehen"), QStringLiteral("be available"),
         QStringLiteral("verb"), QString()},
    };
    ASSERT_TRUE(lexwright::AddEntries(dictionary, pair, entries, nullptr, &error));
    const QString file = dir.filePath("dict.tbx");
    int count = 0;
    ASSERT_TRUE(ExportTbx(dictionary, 0, file, &count, &error)) << error.toStdString();
    EXPECT_EQ(count, 3);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw text is checked as well, because a writer and a reader with the same mistake would
    // still pass the round trip.
    const QByteArray xml = f.readAll();
    // The structure other tools look for.
    for (const char* part :
         {"<tbx ", "type=\"TBX-Basic\"", "<conceptEntry id=\"c1\">", "<langSec xml:lang=\"de\">",
          "<langSec xml:lang=\"en\">", "<term>business letter</term>",
          "<termNote type=\"partOfSpeech\">noun</termNote>",
          "<descrip type=\"subjectField\">Economy</descrip>", "&lt;frage&gt; &amp;"})
        EXPECT_TRUE(xml.contains(part)) << part;

    // The import goes into a new, empty dictionary, so all three entries count as added and none
    // can come from the first one.
    lexwright::UserDictionary other;
    ASSERT_TRUE(other.Open(dir.filePath("other.sqlite"), &error));
    lexwright::TransferResult r;
    ASSERT_TRUE(ImportTbx(other, 0, file, &r, &error)) << error.toStdString();
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(Stored(other), Stored(dictionary));
    // From English to German the entries keep their languages: the German
    // word stays in the German section.
    ASSERT_TRUE(ExportTbx(dictionary, 1, file, &count, &error));
    // The export for direction 1 went to the same path, so this reads the new content.
    QFile reverse(file);
    ASSERT_TRUE(reverse.open(QIODevice::ReadOnly));
    QList<WordListEntry> back;
    // The languages are asked for in the same order as for direction 0 and the same list comes
    // back: a term is assigned by the language code of its section and not by the section's place
    // in the file.
    ASSERT_TRUE(
        ReadTbx(reverse.readAll(), QStringLiteral("de"), QStringLiteral("en"), &back, &error));
    EXPECT_EQ(back, Stored(dictionary));
}

TEST_F(Tbx, TheOlderFormOfOtherToolsIsRead) {
    // The older names termEntry, langSet and tig take the place of conceptEntry, langSec and
    // termSec. The English section comes first, and the codes carry a region, so en-US has to
    // match en.
    const QByteArray martif = R"(<?xml version="1.0" encoding="UTF-8"?>
<martif type="TBX-Basic" xml:lang="en-US">
 <martifHeader><fileDesc><sourceDesc><p>x</p></sourceDesc></fileDesc></martifHeader>
 <text><body>
  <termEntry id="t1">
   <descrip type="subjectField">Law</descrip>
   <langSet xml:lang="en-US"><tig><term>contract</term></tig></langSet>
   <langSet xml:lang="de-DE">
     <tig><term>Vertrag</term><termNote type="partOfSpeech">noun</termNote></tig>
     <tig><term>Kontrakt</term></tig>
   </langSet>
  </termEntry>
  <termEntry id="t2"><langSet xml:lang="fr"><tig><term>contrat</term></tig></langSet></termEntry>
 </body></text>
</martif>)";
    QList<WordListEntry> entries;
    ASSERT_TRUE(ReadTbx(martif, QStringLiteral("de"), QStringLiteral("en"), &entries, &error))
        << error.toStdString();
    // Two German terms with one English term give two entries. The second termEntry has only
    // French and adds nothing.
    ASSERT_EQ(entries.size(), 2);
    // The subject stands at the level of the whole entry and is passed on to the word, while
    // "noun" comes from the word's own tig.
    EXPECT_EQ(entries[0], (WordListEntry{QStringLiteral("Vertrag"), QStringLiteral("contract"),
                                         QStringLiteral("noun"), QStringLiteral("Law")}));
    EXPECT_EQ(entries[1].word, QStringLiteral("Kontrakt"));
}

TEST_F(Tbx, BrokenOrForeignFilesAreRefusedAndChangeNothing) {
    // One entry is stored beforehand, so that a failed import that removed or added something
    // would show in the count at the end.
    ASSERT_TRUE(lexwright::AddEntries(dictionary, pair,
                                      {{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}}},
                                      nullptr, &error));
    // The last field is a piece of the expected message. Data that breaks XML syntax, such as the
    // cut file and the plain text, is reported with "line"; well-formed XML without usable content
    // gets a message of its own.
    const struct {
        const char* name;
        QByteArray data;
        const char* says;
    } cases[] = {
        {"cut.tbx", "<tbx><text><body><conceptEntry><langSec xml:lang=\"de\">", "line"},
        {"html.xml", "<html><body>x</body></html>", "no TBX"},
        {"text.tbx", "Haus\thouse\n", "line"},
        {"empty.tbx", "", "no XML"},
        {"french.tbx",
         "<tbx><text><body><conceptEntry><langSec xml:lang=\"fr\"><termSec><term>maison</term>"
         "</termSec></langSec></conceptEntry></body></text></tbx>",
         "no entry"},
    };
    for (const auto& c : cases) {
        Write(QLatin1String(c.name), c.data);
        lexwright::TransferResult r;
        QString why;
        EXPECT_FALSE(ImportTbx(dictionary, 0, dir.filePath(QLatin1String(c.name)), &r, &why))
            << c.name;
        EXPECT_TRUE(why.contains(QLatin1String(c.says))) << c.name << ": " << why.toStdString();
    }
    // The result pointer may be null, and a missing file fails like an unreadable one.
    EXPECT_FALSE(ImportTbx(dictionary, 0, dir.filePath("missing.tbx"), nullptr, &error));
    ASSERT_EQ(Stored(dictionary).size(), 1);
}

// Elements nested where no TBX puts them: nothing crashes, and each entry
// keeps only the terms written inside it.
TEST_F(Tbx, NestedEntriesAndSectionsReadSafely) {
    const QString de = QStringLiteral("de"), en = QStringLiteral("en");
    // In the first case Haus has no English partner and yields nothing, and the "noun" after the
    // inner entry must not end up on Hof. In the second, the note after the inner section reaches
    // neither Tor nor gate. In the third, Weg has no partner and the long term stands outside any
    // language section, so the list is empty.
    const struct {
        const char* name;
        QByteArray body;
        QList<WordListEntry> expected;
    } cases[] = {
        {"entry inside a term section",
         "<conceptEntry><langSec xml:lang='de'><termSec><term>Haus</term>"
         "<conceptEntry><langSec xml:lang='de'><termSec><term>Hof</term></termSec></langSec>"
         "<langSec xml:lang='en'><termSec><term>yard</term></termSec></langSec></conceptEntry>"
         "<termNote type='partOfSpeech'>noun</termNote></termSec></langSec></conceptEntry>",
         {{QStringLiteral("Hof"), QStringLiteral("yard"), {}, {}}}},
        {"section inside a term section",
         "<conceptEntry><langSec xml:lang='de'><termSec><term>Tor</term>"
         "<langSec xml:lang='en'><termSec><term>gate</term></termSec></langSec>"
         "<termNote type='partOfSpeech'>noun</termNote></termSec></langSec></conceptEntry>",
         {{QStringLiteral("Tor"), QStringLiteral("gate"), {}, {}}}},
        {"term written right after a nested entry",
         "<conceptEntry><langSec xml:lang='de'><termSec><term>Weg</term><conceptEntry>"
         "<term>" +
             QByteArray(300, 'x') +
             "</term><termNote type='partOfSpeech'>noun</termNote>"
             "</conceptEntry></termSec></langSec></conceptEntry>",
         {}},
    };
    for (const auto& c : cases) {
        QList<WordListEntry> entries;
        QString why;
        // Reading succeeds even when no entry results, as in the third case; it is ImportTbx that
        // refuses a file without entries.
        ASSERT_TRUE(
            ReadTbx("<tbx><text><body>" + c.body + "</body></text></tbx>", de, en, &entries, &why))
            << c.name << ": " << why.toStdString();
        EXPECT_EQ(entries, c.expected) << c.name;
    }
}

} // namespace
} // namespace memlexbridge
