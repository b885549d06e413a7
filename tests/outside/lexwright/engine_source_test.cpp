// The engine takes the user's entries before its own lexicon, both ways of a
// language pair, and sees a change another connection made.
#include "outside/lexwright/engine_source.h"
#include "outside/relay32/test_receiver.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <sqlite3.h>

using lexwright::UserDictionary;
using lexwright::UserEntry;

namespace {

UserEntry Entry(int pair, const QString& word, const QString& reading, const QString& pos = {}) {
    UserEntry e;
    e.languagePair = pair;
    e.word = word;
    e.reading = reading;
    e.partOfSpeech = pos;
    return e;
}

class UserEntriesInTheEngine : public TestLexiconTranslator {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("userdict.sqlite");
        ASSERT_TRUE(editor.Open(path));
        lexwright::AttachUserDictionaryToEngine(path);
        TestLexiconTranslator::SetUp();
        setFlags(0); // plain target text, no groups of alternatives
    }
    std::string Translate(const QString& text) { return translate(text).target.toStdString(); }
    void TearDown() override {
        TestLexiconTranslator::TearDown();
        relay32::SetUserEntrySource(nullptr);
    }
    QTemporaryDir dir;
    QString path;
    UserDictionary editor; // as the dictionary program holds it: another connection
};

} // namespace

TEST_F(UserEntriesInTheEngine, AnEntryChangesTheNextTranslationAndItsRemovalUndoesIt) {
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The customer pays.");
    UserEntry kunde = Entry(0, "Kunde", "patron", lexwright::kPosNoun);
    ASSERT_TRUE(editor.Add(kunde));
    UserEntry zahlt = Entry(0, "zahlt", "pays", lexwright::kPosVerb);
    ASSERT_TRUE(editor.Add(zahlt));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The patron pays.");
    // A phrase the user made is found as one.
    UserEntry phrase = Entry(0, "noch nicht bezahlt", "outstanding");
    ASSERT_TRUE(editor.Add(phrase));
    EXPECT_EQ(Translate("Die Rechnung ist noch nicht bezahlt."), "The invoice is outstanding.");
    ASSERT_TRUE(editor.Remove(kunde.id));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The customer pays.");
    // Another pair's entries are not this direction's.
    UserEntry other = Entry(3, "customer", "client");
    ASSERT_TRUE(editor.Add(other));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The customer pays.");
}

TEST_F(UserEntriesInTheEngine, TheEntryServesTheOtherDirectionTheOtherWayRound) {
    UserEntry e = Entry(0, "Kunde", "patron", lexwright::kPosNoun);
    ASSERT_TRUE(editor.Add(e));
    lexwright::UserDictionarySource source(path);
    const auto deEn = source.UserLexicon(0);
    const auto enDe = source.UserLexicon(1);
    ASSERT_TRUE(deEn && enDe);
    EXPECT_EQ(deEn->find(u"kunde").senses.front().text, "patron");
    EXPECT_TRUE(deEn->find(u"kunde").flags & relay32::lexfmt::EntryUser);
    EXPECT_EQ(enDe->find(u"patron").senses.front().text, "Kunde");
    EXPECT_FALSE(enDe->find(u"kunde").valid());
    EXPECT_EQ(source.UserLexicon(2), nullptr); // a pair without entries
    // Unchanged: the same lexicon is handed out again, not rebuilt.
    EXPECT_EQ(source.UserLexicon(0), deEn);
}

TEST(UserEntrySource, ADamagedDictionaryTranslatesWithoutItAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userdict.sqlite");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    lexwright::UserDictionarySource source(path);
    EXPECT_EQ(source.UserLexicon(0), nullptr);
    EXPECT_TRUE(source.LastError().contains(path)) << source.LastError().toStdString();
    // Once the file is replaced by a good one, its entries are taken.
    QFile::remove(path);
    UserDictionary good;
    ASSERT_TRUE(good.Open(path));
    UserEntry e = Entry(0, "Haus", "building");
    ASSERT_TRUE(good.Add(e));
    const auto lex = source.UserLexicon(0);
    ASSERT_NE(lex, nullptr);
    EXPECT_EQ(lex->find(u"haus").senses.front().text, "building");
    EXPECT_TRUE(source.LastError().isEmpty());
}

TEST(UserLexicon, KeysAreFoundWhateverTheirOrderAndReadingsKeepTheirs) {
    std::vector<relay32::UserWord> words;
    for (const char* w : {"zebra", "Apfel", "\u00e4rger", "ab", "abc", "a b", "Zebra"})
        words.push_back({QString::fromUtf8(w), QStringLiteral("r-") + QString::fromUtf8(w)});
    words.push_back({QStringLiteral("zebra"), QStringLiteral("second")});
    words.push_back({QStringLiteral("  "), QStringLiteral("dropped")});
    const auto lex = relay32::MakeUserLexicon(words, "de", "en");
    ASSERT_NE(lex, nullptr);
    EXPECT_EQ(lex->entryCount(), 6u);
    EXPECT_EQ(lex->maxPhraseWords(), 2);
    EXPECT_EQ(lex->source(), "de");
    for (const char* k : {"apfel", "\u00e4rger", "ab", "abc", "a b"})
        EXPECT_TRUE(lex->find(QString::fromUtf8(k)).valid()) << k;
    QStringList zebra;
    for (const auto& s : lex->find(u"zebra").senses)
        zebra << s.text;
    // "Zebra" gives the same reading as "zebra" but for its case: kept once.
    EXPECT_EQ(zebra, QStringList({"r-zebra", "second"}));
    EXPECT_FALSE(lex->find(u"a").valid());
    EXPECT_EQ(relay32::MakeUserLexicon({}, "de", "en"), nullptr);
}

namespace {

// Every key's entry of a lexicon, as the engine sees it.
std::map<QString, std::vector<std::string>> Contents(const relay32::Lexicon* lex,
                                                     const QStringList& keys) {
    std::map<QString, std::vector<std::string>> out;
    if (!lex)
        return out;
    for (const QString& k : keys) {
        const relay32::EntryView e = lex->find(k);
        if (!e.valid())
            continue;
        auto& row = out[k];
        row.push_back(std::to_string(e.pos) + "/" + std::to_string(e.flags));
        for (const auto& s : e.senses)
            row.push_back(s.text.toStdString() + "/" + std::to_string(s.subject) + "/" +
                          std::to_string(s.flags));
    }
    return out;
}

} // namespace

// A changed lexicon reads exactly as one built whole from the words as they
// now are: after additions, a second reading, changed and removed readings,
// the last reading of a key removed, a key that was never there, and enough
// changes that the unused space is given back.
TEST(UserLexicon, AChangeOfAFewKeysReadsAsTheWholeBuiltAgain) {
    using relay32::UserWord;
    std::vector<UserWord> words;
    QStringList keys;
    for (int i = 0; i < 200; ++i) {
        const QString k = QStringLiteral("Wort%1").arg(i * 7 % 200) +
                          (i % 9 == 0 ? QStringLiteral(" mehr") : QString());
        words.push_back({k, QStringLiteral("word%1").arg(i), uint8_t(i % 3 ? 1 : 2), 0});
        keys << k.toLower();
    }
    keys << "neu"
         << "wort5 mehr"
         << "zzz";
    relay32::UserLexiconBuilder builder("de", "en");
    builder.Build(words);
    auto expectSame = [&](const char* step) {
        const auto whole = relay32::MakeUserLexicon(words, "de", "en");
        EXPECT_EQ(Contents(builder.Current().get(), keys), Contents(whole.get(), keys)) << step;
        ASSERT_TRUE(builder.Current() && whole) << step;
        EXPECT_EQ(builder.Current()->entryCount(), whole->entryCount()) << step;
        EXPECT_GE(builder.Current()->maxPhraseWords(), whole->maxPhraseWords()) << step;
    };
    // The words of the keys given, as the dictionary would list them now.
    auto change = [&](const std::vector<QString>& changed) {
        std::vector<UserWord> now;
        for (const UserWord& w : words)
            for (const QString& k : changed)
                if (w.key.compare(k, Qt::CaseInsensitive) == 0)
                    now.push_back(w);
        builder.Change(changed, now);
    };

    words.push_back({"Neu", "new", 1, 3});
    change({"neu"});
    expectSame("a new key");
    words.push_back({"wort3", "second", 2, 0});
    change({"WORT3"});
    expectSame("a second reading, the key given in other case");
    words[10].reading = "changed";
    change({words[10].key});
    expectSame("a reading changed");
    const QString gone = words[20].key;
    std::erase_if(words, [&](const UserWord& w) { return w.key == gone; });
    change({gone, "zzz"});
    expectSame("a key's every reading removed, and a key never there");
    for (int round = 0; round < 300; ++round) {
        UserWord& w = words[size_t(round * 13) % words.size()];
        w.reading = QStringLiteral("round%1").arg(round);
        change({w.key});
    }
    expectSame("many changes, the unused space given back");

    // A change that removes the last entry leaves no lexicon; the next
    // addition builds one again.
    relay32::UserLexiconBuilder small("de", "en");
    small.Build({{"Haus", "house"}});
    EXPECT_EQ(small.Change({"haus"}, {}), nullptr);
    const auto again = small.Change({"Dach"}, {{"Dach", "roof"}, {"Haus", "ignored"}});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->entryCount(), 1u);
    EXPECT_EQ(again->find(u"dach").senses.front().text, "roof");
}

// What another program does to the shared file reaches this one's engine
// lexicon without it being built whole: added, changed and removed entries,
// both directions of the pair, another pair untouched; a big import and a
// journal cut short make it read everything again, correctly.
TEST_F(UserEntriesInTheEngine, ChangesOfAnotherConnectionReachTheLexiconEntryByEntry) {
    UserEntry kunde = Entry(0, "Kunde", "patron", lexwright::kPosNoun);
    ASSERT_TRUE(editor.Add(kunde));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The patron pays.");
    kunde.reading = "client";
    ASSERT_TRUE(editor.Update(kunde));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The client pays.");
    ASSERT_TRUE(editor.Remove(kunde.id));
    EXPECT_EQ(Translate("Der Kunde zahlt."), "The customer pays.");

    lexwright::UserDictionarySource source(path);
    UserEntry haus = Entry(0, "Haus", "building");
    ASSERT_TRUE(editor.Add(haus));
    const auto deEn = source.UserLexicon(0);
    const auto enDe = source.UserLexicon(1);
    ASSERT_TRUE(deEn && enDe);
    UserDictionary third; // a third program
    ASSERT_TRUE(third.Open(path));
    UserEntry dach = Entry(0, "Dach", "roof");
    ASSERT_TRUE(third.Add(dach));
    haus.word = "Gebäude";
    ASSERT_TRUE(editor.Update(haus));
    UserEntry other = Entry(3, "roof", "toit");
    ASSERT_TRUE(third.Add(other));
    const auto deEn2 = source.UserLexicon(0);
    const auto enDe2 = source.UserLexicon(1);
    EXPECT_NE(deEn2, deEn);
    EXPECT_EQ(deEn2->find(u"dach").senses.front().text, "roof");
    EXPECT_EQ(deEn2->find(u"gebäude").senses.front().text, "building");
    EXPECT_FALSE(deEn2->find(u"haus").valid());
    EXPECT_EQ(enDe2->find(u"building").senses.front().text, "Gebäude");
    EXPECT_EQ(enDe2->find(u"roof").senses.front().text, "Dach");
    EXPECT_FALSE(source.UserLexicon(3)); // English-Spanish: no entries
    const auto enFr = source.UserLexicon(4);
    ASSERT_TRUE(enFr);
    EXPECT_EQ(enFr->find(u"roof").senses.front().text, "toit");

    // What the source holds reads as a fresh reading of the file, also after
    // an import of many entries and after more changes than the journal keeps.
    auto sameAsFresh = [&](const char* step) {
        lexwright::UserDictionarySource fresh(path);
        QStringList keys;
        for (const UserEntry& e : editor.Entries(0))
            keys << e.word.toLower();
        keys << "haus"
             << "dach";
        EXPECT_EQ(Contents(source.UserLexicon(0).get(), keys),
                  Contents(fresh.UserLexicon(0).get(), keys))
            << step;
    };
    QList<UserEntry> many;
    for (int i = 0; i < 1500; ++i)
        many << Entry(0, QStringLiteral("Eintrag%1").arg(i), QStringLiteral("entry%1").arg(i));
    int skipped = 0;
    ASSERT_TRUE(third.AddMissing(many, &skipped, {}));
    sameAsFresh("after an import");
    EXPECT_TRUE(source.UserLexicon(0)->find(u"eintrag77").valid());
    QList<UserEntry> more;
    for (int i = 0; i < 4200; ++i)
        more << Entry(0, QStringLiteral("Mehr%1").arg(i), QStringLiteral("more%1").arg(i));
    ASSERT_TRUE(third.AddAll(more)); // entry by entry, in one transaction
    sameAsFresh("after more changes than the journal keeps");
    UserEntry last = Entry(0, "Zuletzt", "lastly");
    ASSERT_TRUE(editor.Add(last));
    sameAsFresh("one more change after that");
    EXPECT_TRUE(source.UserLexicon(0)->find(u"zuletzt").valid());
}

// A file from before the journal gets one when it is opened for writing; a
// read-only one without it is still read, and changes are followed by
// reading it whole.
TEST(UserEntrySource, AFileWithoutAJournalGetsOneOrIsReadWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userdict.sqlite");
    {
        UserDictionary d;
        ASSERT_TRUE(d.Open(path));
        UserEntry e = Entry(0, "Haus", "building");
        ASSERT_TRUE(d.Add(e));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER entries_added; DROP TRIGGER entries_changed; "
                           "DROP TRIGGER entries_removed; DROP TABLE entry_changes;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    UserDictionary old;
    ASSERT_TRUE(old.Open(path));
    EXPECT_EQ(old.LastChange(), 0);
    lexwright::UserDictionarySource source(path);
    ASSERT_TRUE(source.UserLexicon(0));
    UserEntry dach = Entry(0, "Dach", "roof");
    ASSERT_TRUE(old.Add(dach));
    EXPECT_EQ(old.LastChange(), 1);
    EXPECT_TRUE(source.UserLexicon(0)->find(u"dach").valid());

    // Without the journal and unable to write it: read whole on a change
    // (made by a connection that writes without triggers, as an old
    // program's file would be).
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER entries_added; DROP TRIGGER entries_changed; "
                           "DROP TRIGGER entries_removed; DROP TABLE entry_changes;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    lexwright::UserDictionarySource reader(path);
    ASSERT_TRUE(reader.UserLexicon(0));
    EXPECT_FALSE(reader.UserLexicon(0)->find(u"turm").valid());
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries(pair, word, reading, word_key, reading_key) "
                           "VALUES(0, 'Turm', 'tower', 'turm', 'tower')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(reader.UserLexicon(0)->find(u"turm").senses.front().text, "tower");
    sqlite3_close(db);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
