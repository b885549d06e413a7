// The engine takes the user's entries before its own lexicon, both ways of a
// language pair, and sees a change another connection made.
#include "outside/lexwright/engine_source.h"
#include "outside/relay32/test_receiver.h"

#include <QTemporaryDir>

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
