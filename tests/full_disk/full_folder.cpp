/*
 * Gives a test a folder whose disk is full. Static initialisation moves the process into mounts of
 * its own; a FullFolder then lays a 512 KB tmpfs over its temporary directory, and Fill uses up
 * what Put has left. A failed setup step is kept as text for Problem, so a test can ask before it
 * uses the folder. The destructor detaches the mount.
 */
#include "full_disk/full_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace lark::test_support {

namespace {

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// Before main, while the program has one thread: a mount namespace of its
// own (through a user namespace where the user may not make one), so that
// the test's mounts are nobody else's.
QString EnterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(strerror(errno));
        // The kernel takes gid_map from an unprivileged process only after setgroups is denied; a
        // failure here shows up in that write.
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return QStringLiteral("no user mapping in the new namespace");
    }
    // The copied mounts may still share propagation with the old namespace, and a tmpfs mounted
    // later would then appear there too.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: ") +
               QString::fromLocal8Bit(strerror(errno));
    return QString();
}

const QString& NamespaceProblem() {
    static const QString problem = EnterPrivateMounts();
    return problem;
}

// Entered during static initialisation.
[[maybe_unused]] const bool g_entered = NamespaceProblem().isEmpty();

const QString kFiller = QStringLiteral(".filler");

} // namespace

FullFolder::FullFolder() {
    m_problem = NamespaceProblem();
    if (!m_problem.isEmpty())
        return;
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray where = QFile::encodeName(m_dir.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0755") !=
        0) {
        m_problem = QStringLiteral("no tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    m_mounted = true;
}

// Runs before m_dir is destroyed, so that QTemporaryDir removes a plain directory and not a mount
// point. A detach also works while files are open.
FullFolder::~FullFolder() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool FullFolder::Put(const QString& name, const QByteArray& data) const {
    QFile f(FilePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

bool FullFolder::Fill() {
    const int fd = ::open(QFile::encodeName(FilePath(kFiller)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // A whole block may not fit where single bytes still do.
    while (::write(fd, "f", 1) > 0) {
    }
    // Read before close, which may change errno; an error other than a full disk counts as
    // failure.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

QStringList FullFolder::Names() const {
    QStringList names =
        QDir(Path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(kFiller);
    return names;
}

} // namespace lark::test_support
