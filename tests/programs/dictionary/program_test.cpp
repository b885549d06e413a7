// The real dictionary program, started as the workbench starts it: one
// window per user that takes requests from its own user only.
#include "outside/lexwright/tovak_request.h"
#include "platform/local_window.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the real program as a child process for each test and talks to it through the local
// window named by this class. The fixture waits until that window answers before a test body runs,
// then stops the process so the next test finds the name free. The tests judge requests by the
// reply: 1 for accepted, 0 for refused, -1 for a dropped connection.
const QString kClass = QString::fromLatin1(lexwright::kTovakWindowClass);

QByteArray Record(int kind, const QString& word) {
    lexwright::TovakRequest r;
    r.kind = kind;
    r.word = word;
    r.sentence =
        kind == lexwright::kTovakWordWithSentence ? QStringLiteral("Der Kunde zahlt.") : QString();
    return lexwright::EncodeTovakRequest(r);
}

// Connects to path as user uid in a child process: 0 refused by the file
// system, 1 connected, 2 something else went wrong.
int ConnectAsUser(const QString& path, uid_t uid) {
    // The path is encoded before the fork, so the child only has to copy bytes.
    const QByteArray native = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        // The group changes first, because once the user id is no longer root, setgid would fail.
        // The child leaves through _exit so that it never returns into the test runner or runs the
        // parent's exit handlers.
        if (setgid(uid) != 0 || setuid(uid) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Using >= keeps one zero byte after the path: with a 108-byte sun_path, 107 bytes is the
        // longest name accepted.
        if (fd < 0 || size_t(native.size()) >= sizeof address.sun_path)
            _exit(2);
        memcpy(address.sun_path, native.constData(), size_t(native.size()));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            _exit(1);
        _exit(errno == EACCES || errno == EPERM ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and counts as 2, so it can't pass for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(lark::FindLocalWindow(kClass, 200)) << "a dictionary program already runs";
        first.setProgram(QStringLiteral(LARK_TOVAK_PROGRAM));
        first.setArguments({QStringLiteral("0:Kunde:::Der Kunde zahlt.")});
        first.start();
        ASSERT_TRUE(first.waitForStarted(5000));
        // A started process may not be listening yet, so this polls for the window for up to 10
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([] { return lark::FindLocalWindow(kClass, 200); }, 10000))
            << first.readAllStandardError().toStdString();
    }
    // Also runs when SetUp fails, where these calls do nothing on a process that was never
    // started.
    void TearDown() override {
        first.terminate();
        if (!first.waitForFinished(5000))
            first.kill();
        first.waitForFinished(2000);
    }
    QProcess first;
};

} // namespace

TEST_F(RealProgram, ASecondStartHandsItsRequestToTheRunningOne) {
    QProcess second;
    second.start(QStringLiteral(LARK_TOVAK_PROGRAM), {QStringLiteral("0:Haus")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, Record(1039, "Kunde")), 1);
}

TEST_F(RealProgram, MalformedAndOversizedRequestsAreRefusedWithoutACrash) {
    QByteArray badKind = Record(1037, "Haus");
    // Overwrites only the leading four bytes, so the length stays right and the kind alone is
    // wrong.
    qToLittleEndian<qint32>(1, badKind.data());
    QByteArray open = Record(1037, "Haus");
    // Fills bytes 8 to 107 with H, leaving no terminating zero there while the record keeps its
    // size.
    open.replace(8, 100, QByteArray(100, 'H'));
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, Record(1037, "Haus").left(619)), 0);
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, Record(1037, "Haus") + "x"), 0);
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, badKind), 0);
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, open), 0);
    // A well-formed record under a number other than 1036 must be refused too.
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 7, Record(1037, "Haus")), 0);
    // Far more than any record: the connection is dropped unread.
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, QByteArray(1 << 20, 'z')), -1);
    EXPECT_EQ(first.state(), QProcess::Running);
    // A good request must still be answered after the bad ones, which a live process alone
    // wouldn't prove.
    EXPECT_EQ(lark::SendLocalCopyData(kClass, 1036, Record(1037, "Haus")), 1);
}

TEST_F(RealProgram, OnlyTheSameUserReachesTheSocket) {
    const QString path = lark::LocalWindowPath(kClass);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Neither group nor others may touch it.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
    EXPECT_EQ(info.st_uid, geteuid());
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's process can only be made as root";
    // Expects 0, so a failed setup in the child, reported as 2, fails the test as surely as a
    // connection does.
    EXPECT_EQ(ConnectAsUser(path, 65534), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}
