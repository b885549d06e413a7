#pragma once
// Records to a window of another program, found by its class name: the
// program listens on a local socket of that name in the user's runtime
// folder. Only the same user reaches it: the socket file is the user's alone,
// and both ends check the other's user id. A record travels as its dwData and
// size (32 bits each, little-endian) followed by its bytes, and is answered
// with a 32-bit result, as a sent message is.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace lark {

// The socket of a window class: <runtime folder>/<class name>.
QString LocalWindowPath(const QString& className);
// The user id of the process at the other end of a connected local socket,
// -1 when it cannot be told.
qint64 LocalPeerUid(const QLocalSocket& socket);

// Whether a window of the class answers (a server of this user listens).
bool FindLocalWindow(const QString& className, int timeoutMs = 1000);
// Sends the record and waits for its answer. The answer (0 or more), or -1
// when no window of the class answered, it belongs to another user, or the
// answer did not come in time.
int SendLocalCopyData(const QString& className, int dwData, const QByteArray& data,
                      int timeoutMs = 3000);

class LocalWindowServer : public QObject {
    Q_OBJECT
public:
    // Longest record a server takes; a longer one closes the connection.
    static constexpr int kMaxData = 64 * 1024;
    // A connection whose record is not complete this long after it came is
    // closed: a sender that stops half-way holds nothing open for long.
    static constexpr int kRecordTimeoutMs = 3000;
    // Connections the system queues for the server while it is busy; the
    // sender also tries again while its time lasts.
    static constexpr int kListenBacklog = 1024;
    // What the window does with a record; the result goes back to the sender.
    using Handler = std::function<int(int dwData, const QByteArray& data)>;

    explicit LocalWindowServer(QObject* parent = nullptr);
    ~LocalWindowServer() override;

    // Listens as className. False with the reason when a window of the class
    // already answers or the socket cannot be made; a socket file left by a
    // program that ended is replaced.
    bool Listen(const QString& className, QString* error = nullptr);
    QString FullPath() const;
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // The user id a peer must have (this process's by default).
    void SetAllowedUid(qint64 uid) { m_allowedUid = uid; }

signals:
    // A connection or record that was turned away, and why.
    void refused(const QString& why);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_server;
    Handler m_handler;
    qint64 m_allowedUid;
};

} // namespace lark
