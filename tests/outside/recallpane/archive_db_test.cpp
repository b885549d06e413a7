/*
 * Exercises the sentence archive, a database file of sentence pairs that are kept by direction and
 * source text. Store tells whether a pair was added, replaced, already there or refused; FindBest
 * scores stored sentences against a query and gives score 0 if nothing reaches the floor;
 * FindContaining looks for a piece of text on one side. Each test works in its own temporary
 * folder, and several close an archive and open it again to see what reached the disk. A file that
 * Open refuses must keep its bytes.
 */
#include "outside/recallpane/archive_db.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace recallpane;

namespace {
// The folder is made anew for each test and removed after it, so path() names no file until a test
// creates one.
struct Db : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("a.lktm")); }
};
} // namespace

TEST_F(Db, StoresReplacesAndKeepsPairs) {
    ArchiveDb db;
    ASSERT_TRUE(db.Open(path())) << db.Error().toStdString();
    EXPECT_EQ(db.Store(0, "Der Hund schläft.", "The dog sleeps."), StoreResult::Added);
    EXPECT_EQ(db.Store(0, "Der Hund schläft.", "The dog sleeps."), StoreResult::Exists);
    // The source text and the direction identify a pair, so a new translation overwrites the old
    // one and Count(0) stays at 1.
    EXPECT_EQ(db.Store(0, "Der Hund schläft.", "The dog is asleep."), StoreResult::Replaced);
    EXPECT_EQ(db.Store(1, "Der Hund schläft.", "x"), StoreResult::Added); // other direction
    EXPECT_EQ(db.Store(0, "", "x"), StoreResult::Refused);
    EXPECT_EQ(db.Count(0), 1);
    db.Close();
    // Committed pairs are in the file.
    ArchiveDb again;
    ASSERT_TRUE(again.Open(path(), false));
    const Match m = again.FindBest(0, "Der Hund schläft.", 50);
    EXPECT_EQ(m.score, 100);
    EXPECT_EQ(m.pair.target, "The dog is asleep.");
}

TEST_F(Db, FindsFuzzyMatchesThroughTheIndexAndNothingBelowTheFloor) {
    ArchiveDb db;
    ASSERT_TRUE(db.Open(path()));
    // The 500 alike sentences are ballast: the one about the cat has to come out ahead of them.
    std::vector<Pair> pairs;
    for (int i = 0; i < 500; ++i)
        pairs.push_back({0, 0, QStringLiteral("Satz Nummer %1 über das Wetter.").arg(i),
                         QStringLiteral("Sentence number %1 about the weather.").arg(i)});
    pairs.push_back({0, 0, "Die Katze jagt heute eine kleine Maus im Garten.",
                     "The cat hunts a small mouse in the garden today."});
    int added = 0;
    ASSERT_TRUE(db.StoreAll(pairs, &added));
    EXPECT_EQ(added, 501);
    // One word differs, kleine against große, which keeps the score high but under 100.
    const Match m = db.FindBest(0, "Die Katze jagt heute eine große Maus im Garten.", 50);
    EXPECT_EQ(m.pair.target, "The cat hunts a small mouse in the garden today.");
    EXPECT_GE(m.score, 80);
    EXPECT_LT(m.score, 100);
    EXPECT_EQ(db.FindBest(0, "Völlig andere Wörter ohne Bezug.", 50).score, 0);
    // Only case and a doubled blank differ here. That costs one point, so 99 is left and 100 stays
    // reserved for identical text.
    EXPECT_EQ(db.FindBest(0, "SATZ nummer 17 über das  Wetter.", 50).score, 99);
    const auto some = db.FindContaining(0, "Katze", 0, 10);
    ASSERT_EQ(some.size(), 1u);
    // The third argument picks the side to search: 0 the source, 1 the translation.
    EXPECT_EQ(db.FindContaining(0, "mouse", 1, 10).size(), 1u);
    EXPECT_TRUE(db.FindContaining(0, "%", 0, 10).empty()); // wildcards are text
}

TEST_F(Db, ReadOnlyFileIsSearchedButNotChanged) {
    {
        // The writer goes out of scope before the permissions change, so the next Open meets a
        // closed file.
        ArchiveDb db;
        ASSERT_TRUE(db.Open(path()));
        db.Store(0, "Guten Morgen.", "Good morning.");
    }
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser);
    ArchiveDb db;
    ASSERT_TRUE(db.Open(path()));
    EXPECT_TRUE(db.ReadOnly());
    EXPECT_EQ(db.FindBest(0, "Guten Morgen.", 50).score, 100);
    EXPECT_EQ(db.Store(0, "Gute Nacht.", "Good night."), StoreResult::Refused);
    EXPECT_FALSE(db.StoreAll({{0, 0, "a", "b"}}));
}

TEST_F(Db, AFileThatIsNoArchiveIsRefusedAndKept) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just text\n");
    f.close();
    ArchiveDb db;
    EXPECT_FALSE(db.Open(path()));
    EXPECT_FALSE(db.Error().isEmpty());
    // Read back after the failed Open, to see that it neither emptied nor converted the file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("this is not a database, just text\n"));
}

// Files of a later version or of another program are refused, say why, and
// keep every byte: no table of ours is created in them.
TEST_F(Db, NewerOrForeignDatabasesAreRefusedUnchanged) {
    const struct {
        const char* name;
        const char* sql;
        const char* says;
    } cases[] = {
        {"newer user version", "PRAGMA user_version = 7", "newer version"},
        {"newer format line",
         "CREATE TABLE archive_info(key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO archive_info VALUES('format', 'larkspire-archive 2')",
         "newer version"},
        {"unknown format line",
         "CREATE TABLE archive_info(key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO archive_info VALUES('format', 'someone else 1')",
         "unknown"},
        {"another program's database", "CREATE TABLE contacts(name TEXT)", "no sentence archive"},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QLatin1String(c.name) + QStringLiteral(".lktm"));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(raw);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Taken after sqlite3_close, so the comparison starts from what SQLite finally wrote.
        const QByteArray before = f.readAll();
        f.close();
        ArchiveDb db;
        EXPECT_FALSE(db.Open(file)) << c.name;
        EXPECT_TRUE(db.Error().contains(QLatin1String(c.says)))
            << c.name << ": " << db.Error().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.name;
    }
    // An archive of ours opens again, and an empty file becomes one.
    ArchiveDb ours;
    ASSERT_TRUE(ours.Open(path())) << ours.Error().toStdString();
    ours.Close();
    EXPECT_TRUE(ours.Open(path())) << ours.Error().toStdString();
}

TEST_F(Db, RemoveTakesThePairOutOfTheIndex) {
    ArchiveDb db;
    ASSERT_TRUE(db.Open(path()));
    db.Store(0, "Ein roter Ball rollt.", "A red ball rolls.");
    const Match m = db.FindBest(0, "Ein roter Ball rollt.", 50);
    ASSERT_TRUE(db.Remove(m.pair.id));
    // The query contains every word of the removed pair, so an index entry left behind would still
    // lead to it.
    EXPECT_EQ(db.FindBest(0, "Ein roter Ball rollt weiter.", 50).score, 0);
    EXPECT_EQ(db.Count(), 0);
}
