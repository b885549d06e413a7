// Every kind of file the program writes, saved over an older file on a full
// disk (a small tmpfs with no byte left): the save fails and says so, the
// older file keeps every byte, and no half-written file is left beside it.
#include "full_disk/full_folder.h"

#include "msglist/message_dialog.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/lexwright/word_list.h"
#include "outside/memlexbridge/tbx.h"
#include "outside/recallpane/archive_set.h"
#include "outside/recallpane/exchange.h"
#include "platform/atomic_write.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/word_converter.h"
#include "services/unknown_words/unknown_words_dialog.h"
#include "views/document_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace lark {
namespace {

using test_support::FullFolder;

// Must not be empty: ReadAll gives an empty array for a file it can't open, so a lost file still
// differs from these 35 bytes.
const QByteArray kOld = QByteArrayLiteral("the file as it was before the save\n");
// The system's own wording for a full disk, compared as text. A save that fails for another
// reason, such as a bad path, gives a different message and fails the test.
const QString kNoSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

// A missing or unreadable file and an empty one both come back as an empty array, so callers
// compare with content known not to be empty.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FullDisk : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so a machine that can't provide the
    // small disk reports skipped tests, not failed ones.
    void SetUp() override {
        if (!folder.Problem().isEmpty())
            GTEST_SKIP() << "no full file system can be made here: "
                         << folder.Problem().toStdString();
    }
    // Puts the older file in place, fills the disk, runs the save; the
    // save must fail and change nothing.
    void ExpectRefusedAndKept(const QString& name, const std::function<bool(QString*)>& save) {
        ASSERT_TRUE(folder.Put(name, kOld)) << name.toStdString();
        // Listed after Put and before Fill, so the older file counts as present and the later
        // comparison shows what the save itself added or removed.
        const QStringList before = folder.Names();
        ASSERT_TRUE(folder.Fill());
        QString reason;
        EXPECT_FALSE(save(&reason)) << name.toStdString() << ": reported as saved";
        EXPECT_EQ(ReadAll(folder.FilePath(name)), kOld) << name.toStdString();
        EXPECT_EQ(folder.Names(), before) << name.toStdString() << ": a file was left beside it";
        // A null string means the save gave no reason, as with saves that return only a code. An
        // empty but non-null string is still checked, and fails.
        if (!reason.isNull()) {
            EXPECT_TRUE(reason.contains(kNoSpace))
                << name.toStdString() << ": " << reason.toStdString();
        }
    }
    // Built anew with the fixture for each test. Once filled it has no room for another older
    // file, so one test can pass through ExpectRefusedAndKept only once; further saves in the same
    // test use a FullFolder of their own.
    FullFolder folder;
};

TEST_F(FullDisk, TheHelperRefusesAndKeepsTheOldFile) {
    ExpectRefusedAndKept(QStringLiteral("plain.txt"), [&](QString* reason) {
        // 20000 bytes against the 35 of the older file: with memory pages of 4096 bytes the new
        // content needs five, so it can't fit in space the old file already holds.
        return WriteFileAtomically(folder.FilePath(QStringLiteral("plain.txt")),
                                   QByteArray(20000, 'x'), reason);
    });
}

// The text control's own filters, each kind it writes to a file.
TEST_F(FullDisk, TextSavesOfEveryFormat) {
    TextControl control;
    // 48 characters repeated 200 times make 9600, so even the plain text kinds have far more to
    // write than the older file holds.
    control.SetText(
        QString(QStringLiteral("Ein Satz, der den Platz auf der Platte braucht. ")).repeated(200));
    // The text area leaves 1134 on every side: 1134 + 9638 + 1134 = 11906 across and 1134 + 14570
    // + 1134 = 16838 down.
    control.SetPrintPaper(QSizeF(11906, 16838), QRectF(1134, 1134, 9638, 14570));
    struct Kind {
        const char* name;
        TextTransfer::Kind kind;
    };
    std::vector<Kind> kinds = {{"text.rtf", TextTransfer::Rtf},
                               {"text.html", TextTransfer::Html},
                               {"text.txt", TextTransfer::Ansi},
                               {"dos.txt", TextTransfer::Dos},
                               {"text.pdf", TextTransfer::Pdf}};
    // Without the converter a Word save could fail for a reason other than the full disk, and the
    // check of the error text would then fail.
    if (WordConverter::Available())
        kinds.push_back({"text.docx", TextTransfer::Word});
    for (const Kind& k : kinds) {
        FullFolder fresh; // each on an empty disk of its own
        ASSERT_TRUE(fresh.Problem().isEmpty());
        const QString path = fresh.FilePath(QLatin1String(k.name));
        ASSERT_TRUE(fresh.Put(QLatin1String(k.name), kOld));
        ASSERT_TRUE(fresh.Fill());
        // A new transfer for each kind, so an error text left by the previous save can't satisfy
        // the check below.
        TextTransfer t;
        t.kind = k.kind;
        t.selectionOnly = false;
        t.filePath = path;
        EXPECT_FALSE(control.Save(t)) << k.name << ": reported as saved";
        EXPECT_TRUE(t.error.contains(kNoSpace)) << k.name << ": " << t.error.toStdString();
        EXPECT_EQ(ReadAll(path), kOld) << k.name;
        EXPECT_EQ(fresh.Names(), QStringList{QLatin1String(k.name)}) << k.name;
    }
}

// The views' save of a document (RTF, text, HTML).
TEST_F(FullDisk, DocumentSave) {
    TextControl control;
    control.SetText(QStringLiteral("Dokument. ").repeated(500));
    ExpectRefusedAndKept(QStringLiteral("doc.rtf"), [&](QString* reason) {
        // SaveTextFile returns 0 on success, while the helper expects true for a save that worked,
        // hence the comparison.
        return SaveTextFile(&control, folder.FilePath(QStringLiteral("doc.rtf")), 1, reason) == 0;
    });
}

TEST_F(FullDisk, ArchiveExchangeFiles) {
    recallpane::ExchangeFile file;
    file.sourceLang = QStringLiteral("de");
    file.targetLang = QStringLiteral("en");
    for (int i = 0; i < 200; ++i)
        file.pairs.push_back(
            {QStringLiteral("Satz %1").arg(i), QStringLiteral("Sentence %1").arg(i)});
    // Both passes hand over the same pairs, so the file name is the only thing that can select the
    // format.
    for (const char* name : {"pairs.tmx", "pairs.txt"}) {
        FullFolder fresh;
        ASSERT_TRUE(fresh.Put(QLatin1String(name), kOld));
        ASSERT_TRUE(fresh.Fill());
        QString error;
        EXPECT_FALSE(recallpane::WriteExchange(fresh.FilePath(QLatin1String(name)), file, &error))
            << name;
        EXPECT_TRUE(error.contains(kNoSpace)) << name << ": " << error.toStdString();
        EXPECT_EQ(ReadAll(fresh.FilePath(QLatin1String(name))), kOld) << name;
        EXPECT_EQ(fresh.Names(), QStringList{QLatin1String(name)}) << name;
    }
}

TEST_F(FullDisk, ArchiveListOfTheUser) {
    QTemporaryDir home;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Set before the first ReadSettings, so that the settings are looked up and written on the
    // small disk and not in the data folder of whoever runs the test.
    qputenv("XDG_DATA_HOME", folder.Path().toUtf8());
    recallpane::ArchiveSettings settings = recallpane::ArchiveSet::ReadSettings();
    settings.archives.append({QStringLiteral("Projekt"), home.filePath(QStringLiteral("p.lktm"))});
    QString error;
    // This save runs while there is still room and must succeed: it makes the older file that the
    // second save has to leave alone.
    ASSERT_TRUE(recallpane::ArchiveSet::WriteSettings(settings, &error)) << error.toStdString();
    const QString ini = recallpane::ArchiveSet::UserIniPath();
    const QByteArray before = ReadAll(ini);
    // Guards the comparison at the end, where two failed reads would otherwise match as empty
    // equals empty.
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(folder.Fill());
    // Fifty more entries make the new list clearly longer than the stored one.
    for (int i = 0; i < 50; ++i)
        settings.archives.append({QStringLiteral("Weiteres %1").arg(i),
                                  home.filePath(QStringLiteral("w%1.lktm").arg(i))});
    EXPECT_FALSE(recallpane::ArchiveSet::WriteSettings(settings, &error));
    EXPECT_TRUE(error.contains(kNoSpace)) << error.toStdString();
    EXPECT_EQ(ReadAll(ini), before);
    // Lists the folder that holds the settings file, which may lie below the root of the disk.
    // Hidden files are included so that a leftover with a leading dot is seen too.
    EXPECT_EQ(QDir(QFileInfo(ini).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(ini).fileName()});
    qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(FullDisk, UserDictionaryWordListAndTbx) {
    QTemporaryDir home;
    lexwright::UserDictionary dictionary;
    QString error;
    // The dictionary's database lies in an ordinary temporary folder, so filling the small disk
    // affects the exports and not the store they read from.
    ASSERT_TRUE(dictionary.Open(home.filePath(QStringLiteral("user.sqlite")), &error));
    QList<lexwright::WordListEntry> entries;
    for (int i = 0; i < 300; ++i)
        entries.append({QStringLiteral("Wort%1").arg(i), QStringLiteral("word%1").arg(i), {}, {}});
    const int pair = 1; // German to English, as the store keeps it
    ASSERT_TRUE(lexwright::AddEntries(dictionary, pair, entries, nullptr, &error));
    ExpectRefusedAndKept(QStringLiteral("words.txt"), [&](QString* reason) {
        return lexwright::ExportWordList(
            dictionary, pair, folder.FilePath(QStringLiteral("words.txt")), nullptr, reason);
    });
    // The word list export above has already filled the shared folder, so the second export needs
    // another disk to hold its older file.
    FullFolder fresh;
    ASSERT_TRUE(fresh.Put(QStringLiteral("words.tbx"), kOld));
    ASSERT_TRUE(fresh.Fill());
    EXPECT_FALSE(memlexbridge::ExportTbx(dictionary, 0, fresh.FilePath(QStringLiteral("words.tbx")),
                                         nullptr, &error));
    EXPECT_TRUE(error.contains(kNoSpace)) << error.toStdString();
    EXPECT_EQ(ReadAll(fresh.FilePath(QStringLiteral("words.tbx"))), kOld);
}

TEST_F(FullDisk, UnknownWordListAndMessageFile) {
    SetResourceLanguage(ResLanguage::English);
    CUnknownWordsDialog words(CUnknownWordsDialog::IDD_PLAIN, nullptr);
    for (int i = 0; i < 300; ++i)
        words.AddWord(QStringLiteral("Unbekannt%1").arg(i), 0);
    // SaveWordList takes only a path and returns 0 on success. The reason stays null, and the
    // helper then checks the result and the files but no message.
    ExpectRefusedAndKept(QStringLiteral("unknown.uwl"), [&](QString*) {
        return words.SaveWordList(folder.FilePath(QStringLiteral("unknown.uwl"))) == 0;
    });
    CMessageDialog messages;
    const QString translation = QStringLiteral("A sentence.");
    // All 300 lines point to the same translation string, which is declared outside the loop and
    // outlives the dialog's use of it here.
    for (int i = 0; i < 300; ++i)
        messages.AddLine(0, QStringLiteral("Ein Satz %1.").arg(i), &translation);
    FullFolder fresh;
    ASSERT_TRUE(fresh.Put(QStringLiteral("messages.txt"), kOld));
    ASSERT_TRUE(fresh.Fill());
    // Any code other than 0 counts as the refusal. No error text comes back from this call, so the
    // proof rests on the code, the old bytes and the folder listing.
    EXPECT_NE(messages.WriteMessageFile(fresh.FilePath(QStringLiteral("messages.txt"))), 0);
    EXPECT_EQ(ReadAll(fresh.FilePath(QStringLiteral("messages.txt"))), kOld);
    EXPECT_EQ(fresh.Names(), QStringList{QStringLiteral("messages.txt")});
}

} // namespace
} // namespace lark
