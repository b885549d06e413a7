#include "platform/atomic_write.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lark {

namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Fail(QString* reason, int error) {
    if (reason)
        *reason = ErrnoText(error);
    return false;
}

// The file a path writes: the target of a symbolic link (as many as lead on),
// else the path itself.
QString WrittenPath(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
        return info.symLinkTarget(); // a dangling link: its target is created
    }
    return info.absoluteFilePath();
}

bool WriteAll(int fd, const char* data, qsizetype size, int* error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC; // the kernel took nothing and said nothing
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* reason) {
    const QString target = WrittenPath(path);
    const QFileInfo info(target);
    if (info.isDir())
        return Fail(reason, EISDIR);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;

    // A name of its own beside the target: the rename then stays on one
    // file system and is atomic.
    static std::atomic<unsigned> counter{0};
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + '/' + '.' + QFile::encodeName(info.fileName()) + '.' +
                    QByteArray::number(qint64(::getpid())) + '.' +
                    QByteArray::number(counter.fetch_add(1)) + ".tmp";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(reason, errno);
    }
    if (fd < 0)
        return Fail(reason, EEXIST);

    int error = 0;
    bool ok = WriteAll(fd, data.constData(), data.size(), &error);
    if (ok && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
        ok = false;
    }
    // Some file systems report a full disk only when the data reach it.
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    struct stat written {};
    if (ok && (::fstat(fd, &written) != 0 || written.st_size != off_t(data.size()))) {
        error = errno != 0 ? errno : EIO;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), targetName.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return Fail(reason, error);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

QString FileAccessCause(const QString& path, bool forWriting) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.exists()) {
        if (!forWriting)
            return QStringLiteral("the file does not exist");
        const QFileInfo folder(info.absolutePath());
        if (!folder.exists())
            return QStringLiteral("the folder does not exist");
        if (!folder.isWritable())
            return QStringLiteral("permission denied");
        return QString();
    }
    if (forWriting ? !info.isWritable() : !info.isReadable())
        return QStringLiteral("permission denied");
    return QString();
}

} // namespace lark
