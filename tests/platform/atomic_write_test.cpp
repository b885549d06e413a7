// The checked file write: content replaced whole, the replaced file's
// permissions kept, links followed, and a save that cannot be made says why
// and leaves nothing behind. (The full disk: tests/full_disk.)
#include "platform/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lark;

namespace {

// Gives an empty array both for an empty file and for one that does not open. That is why the
// check for empty content below asks for existence and size instead.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AtomicWrite, ReplacesKeepsModeAndFollowsLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // Longer than the next content, so writing over the old bytes without cutting the file would
    // leave a visible tail.
    ASSERT_TRUE(WriteFileAtomically(path, "first version, longer than the second"));
    // Neither 0600 nor 0644, so a replacement file left with one of those common modes would be
    // noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QString reason;
    ASSERT_TRUE(WriteFileAtomically(path, "second", &reason)) << reason.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(WriteFileAtomically(link, "through the link"));
    // Renaming a new file over the link's own name would have turned it into a plain file and left
    // a.txt unchanged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(path), QByteArray("through the link"));
    // an empty content is a file of its own too
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray()));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // The two are a.txt and link.txt. Hidden names are listed too, so a leftover temporary file
    // starting with a dot would make three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(AtomicWrite, FailuresSayWhyAndLeaveNothing) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const struct {
        const char* name;
        QString path;
        const char* says;
    } cases[] = {
        {"a folder", dir.filePath(QStringLiteral("folder")), "directory"},
        {"a missing folder", dir.filePath(QStringLiteral("missing/a.txt")), "No such file"},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", &reason)) << c.name;
        // Only a part of the system's error text is looked for, as in "Is a directory".
        EXPECT_TRUE(reason.contains(QLatin1String(c.says)))
            << c.name << ": " << reason.toStdString();
    }
    // The filter lists files only, so the folder made above is not counted and a leftover
    // temporary file would be.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(AtomicWrite, CauseOfAFailedOpenInWords) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    EXPECT_EQ(FileAccessCause(dir.filePath(QStringLiteral("folder")), false),
              QStringLiteral("it is a folder"));
    EXPECT_EQ(FileAccessCause(dir.filePath(QStringLiteral("none.rtf")), false),
              QStringLiteral("the file does not exist"));
    EXPECT_EQ(FileAccessCause(dir.filePath(QStringLiteral("none/x.rtf")), true),
              QStringLiteral("the folder does not exist"));
}

} // namespace
