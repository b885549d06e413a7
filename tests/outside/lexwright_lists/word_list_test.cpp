// Word lists: the documented text format (escapes, comments, broken files),
// and import, export and merge against a real user dictionary.
#include "outside/lexwright/word_list.h"
#include "outside/tonguekit/tonguekit.h"

#include "support/message_box_recorder.h"

#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace lexwright {
namespace {

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not the
// calling test. The file is closed on return, so the data is complete before anything reads it.
void Write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class WordLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(dictionary.Open(dir.filePath("user.sqlite"), &error)) << error.toStdString();
    }
    // Drops the ids, which belong to one database, so that entries can be compared with literal
    // lists or with another dictionary's. The order is the one Entries gives.
    QList<WordListEntry> Stored(int pair) const {
        QList<WordListEntry> out;
        for (const UserEntry& e : dictionary.Entries(pair))
            out.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
        return out;
    }
    QTemporaryDir dir;
    UserDictionary dictionary;
    QString error;
    // Entries are filed under the number tonguekit gives for 0, so the tests ask for it instead of
    // writing it out.
    const int pair = tonguekit::GetReverseLanguagePair(0);
};

TEST(WordListFormat, FieldsWithTabsLineEndsAndBackslashesComeBackAsTheyWere) {
    // The second entry holds each character that needs an escape. Its path ends in a real
    // backslash followed by the letter t, which must not come back as a tab. The last two tell two
    // backslashes from one: they are written as four and as two.
    const QList<WordListEntry> entries = {
        {QStringLiteral("Geschäftsbrief"), QStringLiteral("business letter"),
         QStringLiteral("noun"), QStringLiteral("Economy")},
        {QStringLiteral("a\tb"), QStringLiteral("line\nbreak\r"), QStringLiteral("c:\\path\\t"),
         QString()},
        {QStringLiteral("Straße"), QStringLiteral("street"), QString(), QString()},
        // written as the text the line above reads back to
        {QStringLiteral("eins"), QStringLiteral("one"), QStringLiteral("\\\\"), QString()},
        {QStringLiteral("zwei"), QStringLiteral("two"), QStringLiteral("\\"), QString()},
    };
    QString error;
    const QByteArray text = WriteWordList(entries);
    EXPECT_TRUE(text.startsWith("# Larkspire word list\n"));
    // One line per entry behind the two comment lines: nothing of a field
    // breaks a line or adds a column.
    EXPECT_EQ(text.count('\n'), 2 + entries.size());
    // Three real tabs separate the four columns, and the last one stays although the subject
    // behind it is empty. Tabs and line ends inside a field appear as a backslash and a letter.
    EXPECT_TRUE(text.contains("a\\tb\tline\\nbreak\\r\tc:\\\\path\\\\t\t\n"));
    QList<WordListEntry> back;
    ASSERT_TRUE(ReadWordList(text, &back, &error)) << error.toStdString();
    EXPECT_EQ(back, entries);
}

TEST(WordListFormat, BomCrLfCommentsAndShortLinesAreRead) {
    QList<WordListEntry> back;
    QString error;
    // The three leading bytes must be dropped, or the first line would not start with its comment
    // sign. The blank line is skipped, the carriage returns do not end up in the fields, and
    // columns left out at the end are read as empty.
    ASSERT_TRUE(ReadWordList("\xEF\xBB\xBF# comment\r\n\r\nHaus\thouse\r\nTür\tdoor\tnoun\r\n",
                             &back, &error))
        << error.toStdString();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], (WordListEntry{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}}));
    EXPECT_EQ(back[1].partOfSpeech, QStringLiteral("noun"));
}

TEST(WordListFormat, BrokenFilesAreRefusedWithTheLineAtFault) {
    // The wrong lines cover a backslash before a letter that forms no escape, a fifth column,
    // bytes that are not UTF-8, an empty or absent reading, and a backslash with nothing behind
    // it. The last row gives its length, 6, because the text would otherwise end at its zero byte.
    const struct {
        QByteArray data;
        const char* says;
    } cases[] = {
        {"Haus\thouse\nTür\tdo\\or\n", "line 2"},
        {"a\tb\tc\td\te\n", "four fields"},
        {"Haus\thouse\n\xFF\xFE\tx\n", "UTF-8"},
        {"Haus\t\n", "missing"},
        {"only a word\n", "missing"},
        {"Haus\thouse\\\n", "escape"},
        {QByteArray("a\0b\tc\n", 6), "not a text file"},
    };
    for (const auto& c : cases) {
        // The list starts with one entry, so a reader that cleared it or appended the good lines
        // before the fault would change its size.
        QList<WordListEntry> back = {{QStringLiteral("kept"), QStringLiteral("kept"), {}, {}}};
        QString error;
        EXPECT_FALSE(ReadWordList(c.data, &back, &error)) << c.data.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_EQ(back.size(), 1) << "the output is left alone";
    }
}

TEST_F(WordLists, ExportThenImportIntoAnotherDictionaryGivesTheSameEntries) {
    const QList<WordListEntry> entries = {
        {QStringLiteral("Geschäftsbrief"), QStringLiteral("business letter"),
         QStringLiteral("noun"), QStringLiteral("Economy")},
        {QStringLiteral("Rückfrage"), QStringLiteral("query"), QString(), QString()},
    };
    TransferResult r;
    ASSERT_TRUE(AddEntries(dictionary, pair, entries, &r, &error)) << error.toStdString();
    EXPECT_EQ(r.added, 2);
    const QString file = dir.filePath("list.tsv");
    int count = 0;
    ASSERT_TRUE(ExportWordList(dictionary, pair, file, &count, &error)) << error.toStdString();
    EXPECT_EQ(count, 2);

    UserDictionary other;
    ASSERT_TRUE(other.Open(dir.filePath("other.sqlite"), &error));
    ASSERT_TRUE(ImportWordList(other, pair, file, &r, &error)) << error.toStdString();
    EXPECT_EQ(r.added, 2);
    QList<WordListEntry> got;
    for (const UserEntry& e : other.Entries(pair))
        got.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
    EXPECT_EQ(got, Stored(pair));
    // A second import finds everything there already.
    ASSERT_TRUE(ImportWordList(other, pair, file, &r, &error));
    // An entry that is already there counts as skipped and the import still succeeds, whereas a
    // single Add of the same entry is refused.
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(other.Entries(pair).size(), 2);
}

TEST_F(WordLists, ABrokenOrMissingFileChangesNothing) {
    ASSERT_TRUE(AddEntries(dictionary, pair,
                           {{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}}}, nullptr,
                           &error));
    const QString file = dir.filePath("broken.tsv");
    // The first line is valid: were lines stored as they are read, \"Tür\" would be in the
    // dictionary when the second one fails.
    Write(file, "Tür\tdoor\nFenster\twin\\dow\n");
    TransferResult r;
    EXPECT_FALSE(ImportWordList(dictionary, pair, file, &r, &error));
    EXPECT_TRUE(error.contains(QLatin1String("line 2"))) << error.toStdString();
    EXPECT_FALSE(ImportWordList(dictionary, pair, dir.filePath("none.tsv"), &r, &error));
    ASSERT_EQ(Stored(pair).size(), 1);
    EXPECT_EQ(Stored(pair)[0].word, QStringLiteral("Haus"));
}

// An import is one transaction: an entry the dictionary refuses near the
// end, or a cancel in the middle, leaves no entry of the file behind.
TEST_F(WordLists, ImportIsAllOrNothing) {
    ASSERT_TRUE(AddEntries(dictionary, pair,
                           {{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}}}, nullptr,
                           &error));
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += "Wort" + QByteArray::number(i) + "\tword" + QByteArray::number(i) + "\n";
    const QString tooLong = dir.filePath("long.tsv");
    // The line is well formed and so passes the reader; it is the dictionary that refuses a
    // reading of 300 characters. By then 20,000 good entries have gone before it, and the message
    // names it as entry 20001.
    Write(tooLong, lines + "Lang\t" + QByteArray(300, 'x') + "\n");
    TransferResult r;
    EXPECT_FALSE(ImportWordList(dictionary, pair, tooLong, &r, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Entry 20001"))) << error.toStdString();
    EXPECT_EQ(Stored(pair).size(), 1);

    const QString good = dir.filePath("good.tsv");
    // The last line repeats the entry stored at the start. The file therefore has 20,001 entries,
    // of which 20,000 are added and 1 is skipped, and the dictionary ends with 1 + 20,000 =
    // 20,001.
    Write(good, lines + "Haus\thouse\n");
    qint64 seen = 0;
    // Returning false from the progress callback cancels the import. seen keeps the last count
    // reported, which shows that the cancel came after at least 10,000 entries and not before the
    // work began.
    EXPECT_FALSE(ImportWordList(dictionary, pair, good, &r, &error, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 20001);
        seen = done;
        return done < 10000;
    }));
    EXPECT_GE(seen, 10000);
    EXPECT_EQ(Stored(pair).size(), 1);

    // The very file that was just cancelled goes in whole, so the cancel left neither a lock nor
    // half of the entries.
    ASSERT_TRUE(ImportWordList(dictionary, pair, good, &r, &error)) << error.toStdString();
    EXPECT_EQ(r.added, 20000);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(Stored(pair).size(), 20001);
}

// The user dictionary's indexes, as the file lists them.
QStringList Indexes(const QString& path) {
    sqlite3* db = nullptr;
    QStringList names;
    // Opened read-only, so that looking at the file can neither create nor change it. As a
    // connection of its own it sees what has been committed, not what an import still has pending.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Sorted by name, so the result can be compared with a fixed list.
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    // Called after a failed open too: SQLite usually hands out a handle even then, and closing a
    // null one does nothing.
    sqlite3_close(db);
    return names;
}

// A list as big as the dictionary is stored without its indexes, which are
// built anew at the end: a refused entry, a cancel while they are built,
// and a kept import all leave both indexes in place.
TEST_F(WordLists, ABigImportLeavesTheIndexesWhateverBecomesOfIt) {
    const QStringList indexes = {QStringLiteral("entries_reading"), QStringLiteral("entries_word")};
    ASSERT_EQ(Indexes(dictionary.Path()), indexes);
    QByteArray lines;
    // The readings are in capitals so that the lookups at the end can ask for them in another
    // case.
    for (int i = 0; i < 30000; ++i)
        lines += "Wort" + QByteArray::number(i) + "\tWORD" + QByteArray::number(i) + "\n";
    const QString bad = dir.filePath("bad.tsv");
    Write(bad, lines + "Lang\t" + QByteArray(300, 'x') + "\n");
    TransferResult r;
    EXPECT_FALSE(ImportWordList(dictionary, pair, bad, &r, &error));
    EXPECT_EQ(Indexes(dictionary.Path()), indexes);

    const QString good = dir.filePath("good.tsv");
    Write(good, lines);
    // Every entry is in; the cancel comes while the indexes are built.
    int atTheEnd = 0;
    // While entries are being stored done is below total and the import goes on. The first call
    // with done equal to total is let through as well, and the second one cancels.
    EXPECT_FALSE(ImportWordList(dictionary, pair, good, &r, &error, [&](qint64 done, qint64 total) {
        return done < total || ++atTheEnd == 1;
    }));
    // More than one call at the full count means that progress is still reported, and a cancel
    // still heard, after the last entry.
    EXPECT_GT(atTheEnd, 1);
    EXPECT_EQ(error, QStringLiteral("Cancelled."));
    EXPECT_EQ(dictionary.Count(pair), 0);
    EXPECT_EQ(Indexes(dictionary.Path()), indexes);

    ASSERT_TRUE(ImportWordList(dictionary, pair, good, &r, &error)) << error.toStdString();
    EXPECT_EQ(r.added, 30000);
    EXPECT_EQ(Indexes(dictionary.Path()), indexes);
    // Both keys were built from the entries: found in any case, both ways.
    const QList<UserEntry> byWord = dictionary.Lookup(pair, QStringLiteral("WORT29999"));
    ASSERT_EQ(byWord.size(), 1);
    EXPECT_EQ(byWord[0].reading, QStringLiteral("WORD29999"));
    // One hit, although \"WORD170\" and others begin the same way: the rebuilt key matches the
    // whole reading.
    EXPECT_EQ(dictionary.LookupReading(pair, QStringLiteral("word17")).size(), 1);
}

// The import command works beside the window's event loop: its progress
// dialog's Cancel is heard, and the dictionary stays as it was.
TEST_F(WordLists, ImportCommandCanBeCancelled) {
    QByteArray lines;
    for (int i = 0; i < 100000; ++i)
        lines += "Wort" + QByteArray::number(i) + "\tword" + QByteArray::number(i) + "\n";
    const QString file = dir.filePath("big.tsv");
    Write(file, lines);
    // Answers the file question without a dialog. The lambda refers to the local file, so the
    // chooser is reset before this test ends.
    SetFileChooser([&](QWidget*, bool, const QString&) { return file; });
    // The dialogs take the user dictionary at its default path: one in the
    // test's folder, which the import must leave empty.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString userPath = DictionaryPathForDialogs();
    // Stops the test before any import if the path is not inside the temporary folder, so a real
    // user dictionary is not touched.
    ASSERT_TRUE(userPath.startsWith(dir.path()));
    QWidget frame;
    bool found = false;
    // Queued now, but it runs only once events are handled inside StartImportDlg. If the import
    // blocked the event loop or showed no progress dialog under frame, found would stay false.
    QTimer::singleShot(0, [&] {
        if (auto* progress = frame.findChild<QProgressDialog*>()) {
            found = true;
            progress->cancel();
        }
    });
    lark::MessageBoxRecorder boxes;
    EXPECT_EQ(StartImportDlg(0, 0, &frame, 0, 1), -1);
    SetFileChooser({});
    qputenv("XDG_DATA_HOME", savedData);
    EXPECT_TRUE(found);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QLatin1String("unchanged")));
    // Opens the file the dialogs used, not the fixture's own dictionary.
    UserDictionary user;
    ASSERT_TRUE(user.Open(userPath, &error)) << error.toStdString();
    EXPECT_EQ(user.Entries(pair).size(), 0);
}

TEST_F(WordLists, AFailedExportKeepsThePreviousFile) {
    const QString file = dir.filePath("sub/list.tsv");
    int count = 0;
    // The folder does not exist: nothing is written and the failure is told.
    EXPECT_FALSE(ExportWordList(dictionary, pair, file, &count, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(WordLists, MergeAddsTheOtherDictionarysEntriesOfEveryPairOnce) {
    const int otherPair = tonguekit::GetReverseLanguagePair(5);
    // With equal pairs the counts below would mix the two groups of entries.
    ASSERT_NE(otherPair, pair);
    ASSERT_TRUE(AddEntries(dictionary, pair,
                           {{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}}}, nullptr,
                           &error));
    {
        // The block ends this connection before the merge opens the same file.
        UserDictionary other;
        ASSERT_TRUE(other.Open(dir.filePath("other.sqlite"), &error));
        ASSERT_TRUE(AddEntries(other, pair,
                               {{QStringLiteral("Haus"), QStringLiteral("house"), {}, {}},
                                {QStringLiteral("Tür"), QStringLiteral("door"), {}, {}}},
                               nullptr, &error));
        ASSERT_TRUE(AddEntries(other, otherPair,
                               {{QStringLiteral("Haus"), QStringLiteral("maison"), {}, {}}},
                               nullptr, &error));
    }
    TransferResult r;
    ASSERT_TRUE(MergeDictionary(dictionary, dir.filePath("other.sqlite"), &r, &error))
        << error.toStdString();
    // \"Tür\" and the \"Haus\" of the other pair are new; \"Haus\" with \"house\" is already there
    // and is skipped. The pair is part of what makes an entry the same.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(Stored(pair).size(), 2);
    ASSERT_EQ(Stored(otherPair).size(), 1);
    EXPECT_EQ(Stored(otherPair)[0].reading, QStringLiteral("maison"));
    // A missing source is an error, although opening a dictionary at a new path would create one.
    EXPECT_FALSE(MergeDictionary(dictionary, dir.filePath("missing.sqlite"), &r, &error));
}

} // namespace
} // namespace lexwright
