// Records between programs over a local socket: the server runs in a thread
// of its own, as another program's window would answer while this one waits.
#include "platform/local_window.h"
#include "support/local_window_thread.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using lark::LocalWindowServer;
using lark::test_support::ServerThread;

TEST(LocalWindow, ARecordReachesTheWindowAndItsAnswerComesBack) {
    ServerThread server("LarkTestWindowA");
    ASSERT_TRUE(server.listening()) << server.error().toStdString();
    EXPECT_TRUE(lark::FindLocalWindow("LarkTestWindowA"));
    EXPECT_FALSE(lark::FindLocalWindow("LarkTestNobody", 200));
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestNobody", 1, "x", 500), -1);

    const QByteArray record(620, '\x07');
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowA", 1036, record), 620);
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowA", 9, QByteArray()), 0);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].first, 1036);
    EXPECT_EQ(received[0].second, record);
    EXPECT_EQ(received[1].first, 9);

    // The socket file is the user's alone.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(lark::LocalWindowPath("LarkTestWindowA")).constData(), &info),
              0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST(LocalWindow, OversizedRecordsAndStrangersAreTurnedAway) {
    ServerThread server("LarkTestWindowB");
    ASSERT_TRUE(server.listening());
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowB", 1036,
                                      QByteArray(LocalWindowServer::kMaxData + 1, 'x')),
              -1);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_EQ(server.refused().size(), 1);
    // Still answering after that.
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowB", 1036, "ok"), 2);

    // A server that takes only another user's requests refuses ours.
    ServerThread stranger("LarkTestWindowC", qint64(geteuid()) + 1);
    ASSERT_TRUE(stranger.listening());
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowC", 1036, "hello", 1000), -1);
    EXPECT_TRUE(stranger.received().isEmpty());
    ASSERT_EQ(stranger.refused().size(), 1);
    EXPECT_TRUE(stranger.refused().front().contains(QString::number(geteuid())));
}

TEST(LocalWindow, OneWindowPerClassAndLeftoverSocketsAreReplaced) {
    {
        ServerThread first("LarkTestWindowD");
        ASSERT_TRUE(first.listening());
        ServerThread second("LarkTestWindowD");
        EXPECT_FALSE(second.listening());
        EXPECT_TRUE(second.error().contains("already answers")) << second.error().toStdString();
    }
    // A file left where nobody listens any more (an ended program's).
    const QString path = lark::LocalWindowPath("LarkTestWindowE");
    {
        QFile leftover(path);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    ServerThread server("LarkTestWindowE");
    EXPECT_TRUE(server.listening()) << server.error().toStdString();
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowE", 1, "abc"), 3);
}

// A sender that stops half-way is cut off after a few seconds; the window
// answers the others meanwhile.
TEST(LocalWindow, HalfSentRecordsTimeOut) {
    ServerThread server("LarkTestWindowF");
    ASSERT_TRUE(server.listening());
    QLocalSocket slow;
    slow.connectToServer(lark::LocalWindowPath("LarkTestWindowF"));
    ASSERT_TRUE(slow.waitForConnected(1000));
    slow.write(QByteArray("\x0c\x04\x00\x00\x10", 5)); // part of a header
    ASSERT_TRUE(slow.waitForBytesWritten(1000));
    EXPECT_EQ(lark::SendLocalCopyData("LarkTestWindowF", 1, "abc"), 3);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(slow.state() == QLocalSocket::UnconnectedState ||
                slow.waitForDisconnected(LocalWindowServer::kRecordTimeoutMs + 2000));
    EXPECT_LT(timer.elapsed(), LocalWindowServer::kRecordTimeoutMs + 2000);
    const QStringList refused = server.refused();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.front().contains("not complete")) << refused.front().toStdString();
}

// Two hundred senders at once while the window is busy: the queue holds
// them, or they ask again, and every one is answered.
TEST(LocalWindow, ManySendersAtOnceAreAllAnswered) {
    ServerThread server("LarkTestWindowG");
    ASSERT_TRUE(server.listening());
    server.Stall(1500);
    constexpr int kSenders = 200;
    std::atomic<int> answered{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i)
        senders.emplace_back([&answered, i] {
            const QByteArray record(i % 50 + 1, 'r');
            if (lark::SendLocalCopyData("LarkTestWindowG", 1036, record, 20000) == record.size())
                ++answered;
        });
    for (std::thread& t : senders)
        t.join();
    EXPECT_EQ(answered.load(), kSenders);
    EXPECT_EQ(server.received().size(), kSenders);
}
