#pragma once
// A window of another program, as the tests need one: a LocalWindowServer
// answering in a thread of its own while the test's thread sends and waits.
// It records what it received and answers with the record's size.
#include "platform/local_window.h"

#include <QThread>

#include <unistd.h>

namespace lark::test_support {

using lark::LocalWindowServer;

class ServerThread {
public:
    explicit ServerThread(const QString& className, qint64 allowedUid = qint64(geteuid())) {
        m_thread.start();
        m_server = new LocalWindowServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [&, allowedUid] {
                m_server->SetAllowedUid(allowedUid);
                m_server->SetHandler([this](int dwData, const QByteArray& data) {
                    m_received.append({dwData, data});
                    return int(data.size());
                });
                QObject::connect(m_server, &LocalWindowServer::refused,
                                 [this](const QString& why) { m_refused << why; });
                m_listening = m_server->Listen(className, &m_error);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Keeps the server's thread busy for a while (returns at once), as a
    // window that is working does: connections wait in the system's queue.
    void Stall(int ms) {
        QMetaObject::invokeMethod(
            m_server, [ms] { QThread::msleep(ulong(ms)); }, Qt::QueuedConnection);
    }
    bool listening() const { return m_listening; }
    QString error() const { return m_error; }
    // Read only after a blocking call into the thread.
    QList<QPair<int, QByteArray>> received() {
        QList<QPair<int, QByteArray>> copy;
        QMetaObject::invokeMethod(
            m_server, [&] { copy = m_received; }, Qt::BlockingQueuedConnection);
        return copy;
    }
    QStringList refused() {
        QStringList copy;
        QMetaObject::invokeMethod(
            m_server, [&] { copy = m_refused; }, Qt::BlockingQueuedConnection);
        return copy;
    }

private:
    QThread m_thread;
    LocalWindowServer* m_server = nullptr;
    bool m_listening = false;
    QString m_error;
    QList<QPair<int, QByteArray>> m_received;
    QStringList m_refused;
};

} // namespace lark::test_support
