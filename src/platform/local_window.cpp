/*
 * Carries one record per connection over a local socket and brings back a 32-bit result. The
 * sending side connects, checks the peer's user id, writes a header with the data and blocks for
 * four answer bytes. The server side runs on signals: it accepts, checks the user id, gathers the
 * bytes in a property on the socket until the record is complete, calls the handler and
 * disconnects. Both sides build the socket path with LocalWindowPath(), so they meet only when
 * they see the same runtime folder.
 */
#include "platform/local_window.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace lark {

namespace {

constexpr int kHeader = 8;

// The connection's record in the making, kept on the socket.
constexpr const char* kBufferProperty = "larkRecord";
// Set once the connection's record was answered.
constexpr const char* kAnsweredProperty = "larkAnswered";

bool ReadExactly(QLocalSocket& socket, qint64 size, QByteArray* out, QDeadlineTimer deadline) {
    // Bytes are counted before the state is looked at, so an answer that arrived just before the
    // peer disconnected is still read.
    while (socket.bytesAvailable() < size) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return false;
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    *out = socket.read(size);
    return out->size() == size;
}

// A connected socket to the class's server of this user, or false. A
// server whose queue is full is asked again until the time is up; no
// server at all is no reason to wait.
bool Connect(QLocalSocket& socket, const QString& className, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QString path = LocalWindowPath(className);
    // The pause doubles from 5 ms up to 100 ms: 5, 10, 20, 40, 80, 100. When less time is left
    // than the next pause, the loop gives up instead of sleeping past the deadline.
    for (int pause = 5;; pause = std::min(pause * 2, 100)) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        // Read before abort(), which resets the socket for the next attempt.
        const QLocalSocket::LocalSocketError why = socket.error();
        socket.abort();
        if (why == QLocalSocket::ServerNotFoundError || deadline.hasExpired() ||
            deadline.remainingTime() < pause)
            return false;
        QThread::msleep(ulong(pause));
    }
    // A server of another user (it could only be there by a mistake of the
    // folder's rights) gets nothing of ours.
    if (LocalPeerUid(socket) != qint64(::geteuid())) {
        socket.abort();
        return false;
    }
    return true;
}

} // namespace

QString LocalWindowPath(const QString& className) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u'/' + className;
}

qint64 LocalPeerUid(const QLocalSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    // The kernel fills in these credentials; nothing the peer sends goes into them. The wide
    // return type keeps -1 apart from every 32-bit user id.
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return -1;
    return qint64(cred.uid);
}

bool FindLocalWindow(const QString& className, int timeoutMs) {
    QLocalSocket socket;
    // The probe sends no bytes, so the server's handler does not run for it.
    const bool found = Connect(socket, className, timeoutMs);
    socket.abort();
    return found;
}

int SendLocalCopyData(const QString& className, int dwData, const QByteArray& data, int timeoutMs) {
    QLocalSocket socket;
    // One time limit spans connecting, writing and waiting for the answer, not one for each step.
    const QDeadlineTimer deadline(timeoutMs);
    if (!Connect(socket, className, timeoutMs))
        return -1;
    QByteArray frame(kHeader, '\0');
    // dwData 1 with the data "abc" travels as 01 00 00 00, 03 00 00 00, 61 62 63: 11 bytes.
    qToLittleEndian<qint32>(dwData, frame.data());
    qToLittleEndian<quint32>(quint32(data.size()), frame.data() + 4);
    frame += data;
    socket.write(frame);
    while (socket.bytesToWrite() > 0)
        if (deadline.hasExpired() ||
            !socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return -1;
    QByteArray answer;
    // A timeout here does not mean the record was not handled: the handler may have run already,
    // so sending again can deliver it twice.
    if (!ReadExactly(socket, 4, &answer, deadline))
        return -1;
    socket.disconnectFromServer();
    const qint32 result = qFromLittleEndian<qint32>(answer.constData());
    // A negative handler result reaches the caller as -1, the same as a failed send.
    return result < 0 ? -1 : result;
}

LocalWindowServer::LocalWindowServer(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_allowedUid(qint64(::geteuid())) {
    // The socket file is the user's alone.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalWindowServer::OnNewConnection);
}

LocalWindowServer::~LocalWindowServer() {
    // Accepted sockets are children of m_server and are deleted along with it.
    m_server->close();
}

QString LocalWindowServer::FullPath() const {
    return m_server->fullServerName();
}

bool LocalWindowServer::Listen(const QString& className, QString* error) {
    const QString path = LocalWindowPath(className);
    // The server would take the name over from a running window: ask first.
    if (FindLocalWindow(className, 500)) {
        if (error)
            *error = QStringLiteral("A window of class %1 already answers.").arg(className);
        return false;
    }
    // Nobody answers: a file there is what an ended program left behind.
    QLocalServer::removeServer(path);
    // The backlog takes effect in listen(), so it has to be set before.
    m_server->setListenBacklogSize(kListenBacklog);
    if (m_server->listen(path))
        return true;
    if (error)
        *error = QStringLiteral("%1 cannot listen: %2").arg(path, m_server->errorString());
    return false;
}

void LocalWindowServer::OnNewConnection() {
    // One signal can stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const qint64 uid = LocalPeerUid(*socket);
        // The test for a negative id stands on its own: with an allowed uid of -1, an unknown peer
        // would otherwise match.
        if (uid < 0 || uid != m_allowedUid) {
            emit refused(QStringLiteral("a connection of user %1").arg(uid));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // The socket is its parent: a connection gone earlier takes it along.
        QTimer::singleShot(kRecordTimeoutMs, socket, [this, socket] {
            if (socket->property(kAnsweredProperty).toBool())
                return;
            emit refused(QStringLiteral("a record not complete after %1 ms").arg(kRecordTimeoutMs));
            socket->abort();
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected raise no new signal for this slot, so
        // they are picked up here.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void LocalWindowServer::OnReadyRead(QLocalSocket* socket) {
    // A record may come in pieces: 11 bytes arriving as 6 and 5 are stored after the first call
    // and complete in the second.
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() < kHeader) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    const qint32 dwData = qFromLittleEndian<qint32>(buffer.constData());
    const quint32 size = qFromLittleEndian<quint32>(buffer.constData() + 4);
    // A size of 65536 passes and 65537 is refused before more is gathered. Bytes beyond the
    // announced size are refused too, as a connection carries one record.
    if (size > quint32(kMaxData) || buffer.size() > kHeader + qsizetype(size)) {
        emit refused(QStringLiteral("a record of %1 bytes").arg(size));
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (buffer.size() < kHeader + qsizetype(size)) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QByteArray());
    // Set before the handler runs: if the handler spins an event loop past the time limit, the
    // timer must not abort the connection.
    socket->setProperty(kAnsweredProperty, true);
    // Without a handler the answer is 0, which the sender takes as a delivered record. A record of
    // size 0 calls the handler with empty data.
    const int result = m_handler ? m_handler(dwData, buffer.mid(kHeader)) : 0;
    QByteArray answer(4, '\0');
    qToLittleEndian<qint32>(result, answer.data());
    socket->write(answer);
    socket->flush();
    // Pending bytes are still written before the socket closes; its disconnected signal then
    // deletes it.
    socket->disconnectFromServer();
}

} // namespace lark
