#pragma once
// Opening URLs, documents and programs without a shell: URLs and documents go
// to the desktop's handler, programs are started detached with an argument
// list; or to what the program hands in instead.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace lark {

// False when the URL is empty or invalid or nothing could open it.
bool ShellOpenUrl(const QUrl& url);
// A local file opened with its associated program.
bool ShellOpenDocument(const QString& path);
// Starts `program` (a path) with `arguments`, never through a shell.
bool ShellStartProgram(const QString& program, const QStringList& arguments = {},
                       const QString& workingFolder = QString());

struct ShellRequest {
    enum Kind { Url, Program } kind = Url;
    QUrl url;
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// What carries the requests out: the program hands in RunShellRequest (the
// desktop's handler, a detached program); another front end (or a test)
// hands in its own. Returns the handler in use before; an empty handler
// means RunShellRequest.
using ShellHandler = std::function<bool(const ShellRequest& request)>;
ShellHandler SetShellHandler(ShellHandler handler);
bool RunShellRequest(const ShellRequest& request);

} // namespace lark
