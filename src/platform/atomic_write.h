#pragma once
// The one way the program writes a file: into a new file beside it, every
// write checked, flushed to the disk and its size compared, then renamed
// over the old one. A full disk, a file-size limit or a cut-off write leave
// the previous file as it was and give the reason.
#include <QByteArray>
#include <QString>

namespace lark {

// Writes `data` as the whole content of `path`. False with the cause in
// `reason` ("No space left on device", "Permission denied", ...) when any
// step fails; the file at `path` is then untouched. A new file gets the
// usual permissions (0666 less the umask), a replaced one keeps its own. A
// path that is a symbolic link writes the file the link names.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* reason = nullptr);

// Why a file could not be opened or read, in words a user understands:
// "the file does not exist", "permission denied", "it is a folder", ...
QString FileAccessCause(const QString& path, bool forWriting);

} // namespace lark
