/*
 * Exercises the user's own dictionary, an SQLite file of word and reading entries filed by
 * language pair. Most tests use a fixture that opens a fresh file in a temporary folder; the
 * others build their own files to try damaged, foreign and read-only ones. An entry gets its id
 * from Add, and Update and Remove find the stored row by that id. Calls that fail return false
 * with a message and must leave the stored entries, or a file that is not theirs, unchanged.
 */
#include "outside/lexwright/user_dictionary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using lexwright::UserDictionary;
using lexwright::UserEntry;

namespace {

// The id keeps its default, which has to be 0: the tests read a nonzero id as proof that the entry
// was stored.
UserEntry Entry(int pair, const QString& word, const QString& reading, const QString& pos = {},
                const QString& subject = {}) {
    UserEntry e;
    e.languagePair = pair;
    e.word = word;
    e.reading = reading;
    e.partOfSpeech = pos;
    e.subjectArea = subject;
    return e;
}

// Keeps the order of the entries, so a comparison also checks how a lookup sorts its hits.
QStringList Readings(const QList<UserEntry>& entries) {
    QStringList out;
    for (const UserEntry& e : entries)
        out << e.reading;
    return out;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// dir is declared before dict and so destroyed after it: the dictionary object is gone before the
// temporary folder is removed.
class UserDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Neither sub nor folder exists yet, so Open has to create the missing folders as well as
        // the file.
        path = dir.filePath("sub/folder/userdict.sqlite");
        QString error;
        ASSERT_TRUE(dict.Open(path, &error)) << error.toStdString();
    }
    QTemporaryDir dir;
    QString path;
    UserDictionary dict;
};

} // namespace

TEST_F(UserDictionaryTest, AddLookUpChangeAndRemove) {
    UserEntry kunde = Entry(0, "  Kunde ", "client", lexwright::kPosNoun, "econ");
    // Add writes back into its argument: the new id, and the word without its outer spaces.
    ASSERT_TRUE(dict.Add(kunde));
    EXPECT_GT(kunde.id, 0);
    EXPECT_EQ(kunde.word, "Kunde"); // stored trimmed
    UserEntry lower = Entry(0, "kunde", "customer");
    ASSERT_TRUE(dict.Add(lower));
    UserEntry other = Entry(1, "Kunde", "cliente");
    ASSERT_TRUE(dict.Add(other));

    // Every case matches; the exact spelling comes first; other pairs never.
    EXPECT_EQ(Readings(dict.Lookup(0, "kunde")), QStringList({"customer", "client"}));
    EXPECT_EQ(Readings(dict.Lookup(0, "Kunde")), QStringList({"client", "customer"}));
    EXPECT_EQ(Readings(dict.Lookup(0, "KUNDE")).size(), 2);
    // A lookup matches whole words, not beginnings.
    EXPECT_TRUE(dict.Lookup(0, "Kund").isEmpty());
    EXPECT_EQ(Readings(dict.LookupReading(0, "Client")), QStringList({"client"}));
    const QList<UserEntry> found = dict.Lookup(0, "Kunde");
    EXPECT_EQ(found.front().partOfSpeech, "noun");
    EXPECT_EQ(found.front().subjectArea, "econ");
    EXPECT_EQ(dict.Count(0), 2);

    // kunde carries the id that Add gave it, so this changes the stored row instead of adding a
    // second one.
    kunde.reading = "patron";
    ASSERT_TRUE(dict.Update(kunde));
    EXPECT_EQ(Readings(dict.Lookup(0, "Kunde")), QStringList({"patron", "customer"}));
    ASSERT_TRUE(dict.Remove(lower.id));
    EXPECT_EQ(Readings(dict.Entries(0)), QStringList({"patron"}));

    QString error;
    // The row is already gone. Removing or updating an id that matches nothing is a failure with a
    // message, not a silent success.
    EXPECT_FALSE(dict.Remove(lower.id, &error));
    EXPECT_FALSE(error.isEmpty());
    lower.reading = "x";
    EXPECT_FALSE(dict.Update(lower, &error));
}

TEST_F(UserDictionaryTest, RefusesBadEntriesWithAMessageAndStoresNothing) {
    // Stored first so that the last case has something to collide with: its reading \" house \"
    // equals \"house\" once trimmed.
    UserEntry first = Entry(0, "Haus", "house");
    ASSERT_TRUE(dict.Add(first));
    const struct {
        UserEntry entry;
        const char* why;
    } cases[] = {
        {Entry(0, "  ", "x"), "empty word"},
        {Entry(0, "Baum", "\t\n"), "empty reading"},
        {Entry(0, QString(300, u'a'), "x"), "word too long"},
        {Entry(0, "Baum", "tree", "no\tun"), "tab in part of speech"},
        {Entry(0, "Baum", "tree", {}, "a\nb"), "line break in subject"},
        {Entry(-1, "Baum", "tree"), "bad pair"},
        {Entry(0, "Haus", " house "), "same entry twice"},
    };
    for (const auto& c : cases) {
        // Add may write to its argument and the table is const, so each case works on a copy.
        // After a refusal the copy's id must still be 0.
        UserEntry e = c.entry;
        QString error;
        EXPECT_FALSE(dict.Add(e, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
        EXPECT_EQ(e.id, 0) << c.why;
    }
    EXPECT_EQ(dict.Count(0), 1);
    // A change may not make an entry invalid either.
    first.word = "";
    EXPECT_FALSE(dict.Update(first));
    EXPECT_EQ(dict.Lookup(0, "Haus").size(), 1);
}

TEST_F(UserDictionaryTest, TextIsStoredAsWrittenNeverRunAsSql) {
    // Pasted into an SQL statement, the quote and bracket would end the value list and the rest
    // would run as a command. Finding the word again and counting one entry shows that it was
    // handled as plain data and the table still exists.
    const QString word = "x'); DROP TABLE entries; --";
    UserEntry e = Entry(0, word, "Gr\u00fc\u00dfe \"quoted\" %s");
    ASSERT_TRUE(dict.Add(e));
    const QList<UserEntry> found = dict.Lookup(0, word);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().reading, "Gr\u00fc\u00dfe \"quoted\" %s");
    EXPECT_EQ(dict.Count(0), 1);
}

TEST_F(UserDictionaryTest, AnotherConnectionSeesChangesAndRevisionMoves) {
    UserDictionary other;
    ASSERT_TRUE(other.Open(path));
    // A revision is compared just with earlier ones from the same connection; the numbers of dict
    // and other are not set against each other.
    const qint64 before = other.Revision();
    const qint64 ownBefore = dict.Revision();
    UserEntry e = Entry(0, "Rechnung", "invoice");
    ASSERT_TRUE(dict.Add(e));
    EXPECT_NE(dict.Revision(), ownBefore);
    EXPECT_NE(other.Revision(), before);
    EXPECT_EQ(Readings(other.Lookup(0, "rechnung")), QStringList({"invoice"}));
    const qint64 seen = other.Revision();
    EXPECT_EQ(other.Revision(), seen); // nothing changed: the same revision
    ASSERT_TRUE(dict.Remove(e.id));
    EXPECT_NE(other.Revision(), seen);
    EXPECT_TRUE(other.Lookup(0, "Rechnung").isEmpty());
    // Opened again, the connection still sees the other one's changes.
    other.Close();
    ASSERT_TRUE(other.Open(path));
    // A new starting value is taken after reopening, since the test does not expect the number to
    // carry over from the closed connection.
    const qint64 reopened = other.Revision();
    UserEntry again = Entry(0, "Rechnung", "bill");
    ASSERT_TRUE(dict.Add(again));
    EXPECT_NE(other.Revision(), reopened);
}

TEST(UserDictionaryFiles, ForeignOrDamagedFilesAreRefusedAndLeftUnchanged) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.sqlite");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'Z'));
    }
    // Another program's database, and one of a newer format of ours.
    const QString foreign = dir.filePath("foreign.sqlite");
    const QString newer = dir.filePath("newer.sqlite");
    // The first file has tables of its own and the default user_version of 0; the second has a
    // table named entries but a user_version of 9. Neither a readable database nor a familiar
    // table name is enough to be accepted.
    for (const auto& [file, sql] :
         {std::pair{foreign, "CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('keep');"},
          std::pair{newer, "CREATE TABLE entries(id INTEGER); PRAGMA user_version = 9;"}}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    for (const QString& file : {garbage, foreign, newer}) {
        // The bytes are taken before Open and compared after it, so even a changed header or an
        // added table would show.
        const QByteArray bytes = ReadAll(file);
        UserDictionary dict;
        QString error;
        EXPECT_FALSE(dict.Open(file, &error)) << file.toStdString();
        EXPECT_FALSE(dict.IsOpen());
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains("unchanged")) << error.toStdString();
        EXPECT_EQ(ReadAll(file), bytes) << file.toStdString();
        // After a failed Open the object can still be called: writing fails and a lookup finds
        // nothing.
        UserEntry e = Entry(0, "a", "b");
        EXPECT_FALSE(dict.Add(e, &error));
        EXPECT_TRUE(dict.Lookup(0, "a").isEmpty());
    }
    UserDictionary dict;
    QString error;
    EXPECT_FALSE(dict.Open(dir.path(), &error)); // a folder
    EXPECT_FALSE(error.isEmpty());
}

TEST(UserDictionaryFiles, AReadOnlyFileIsReadButNotChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.sqlite");
    {
        // The inner block ends this connection before the file loses its write permission, so the
        // next Open starts from the read-only file.
        UserDictionary dict;
        ASSERT_TRUE(dict.Open(path));
        UserEntry e = Entry(0, "Tisch", "table");
        ASSERT_TRUE(dict.Add(e));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    UserDictionary dict;
    ASSERT_TRUE(dict.Open(path));
    EXPECT_TRUE(dict.IsReadOnly());
    EXPECT_EQ(dict.Lookup(0, "Tisch").size(), 1);
    UserEntry e = Entry(0, "Stuhl", "chair");
    QString error;
    EXPECT_FALSE(dict.Add(e, &error));
    EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(UserDictionaryFiles, DefaultPathIsInTheUsersDataFolder) {
    // The test main points XDG_DATA_HOME at a scratch folder.
    const QString path = UserDictionary::DefaultPath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith("larkspire/userdict.sqlite"));
}

TEST(UserDictionaryFiles, WordSideFollowsThePairsFirstDirection) {
    // The result does not follow from odd and even: 5 is true while 1 and 7 are false. The values
    // just outside 0 to 7, here -1 and 8, give false.
    const struct {
        int direction;
        bool wordIsSource;
    } cases[] = {{0, true}, {1, false}, {2, true}, {5, true}, {7, false}, {-1, false}, {8, false}};
    for (const auto& c : cases)
        EXPECT_EQ(UserDictionary::WordIsSource(c.direction), c.wordIsSource) << c.direction;
}

TEST_F(UserDictionaryTest, ManyEntriesAreStoredAllOrNone) {
    QList<UserEntry> batch{Entry(0, "Tisch", "table"), Entry(0, "Stuhl", "chair")};
    ASSERT_TRUE(dict.AddAll(batch));
    EXPECT_GT(batch[0].id, 0);
    EXPECT_GT(batch[1].id, batch[0].id);
    // The bad entry stands in the middle, so one good entry comes before it and one after. Entries
    // are counted from 1 in the message, which makes index 1 \"Entry 2\".
    QList<UserEntry> bad{Entry(0, "Lampe", "lamp"), Entry(0, "Bett", ""), Entry(0, "Sofa", "sofa")};
    QString error;
    EXPECT_FALSE(dict.AddAll(bad, &error));
    EXPECT_TRUE(error.contains("Entry 2")) << error.toStdString();
    // The caller's list must not keep an id for a row that was rolled back.
    EXPECT_EQ(bad[0].id, 0);
    EXPECT_TRUE(dict.Lookup(0, "Lampe").isEmpty());
    EXPECT_EQ(dict.Count(0), 2);
    // The dictionary stays usable after the rollback.
    UserEntry e = Entry(0, "Lampe", "lamp");
    // The same entry as in the failed batch: had its row survived, this would be refused as a
    // duplicate.
    EXPECT_TRUE(dict.Add(e));
}
