/*
 * Turns a wish to open a URL or document or to start a program into a ShellRequest, then passes it
 * to the handler in force, or to RunShellRequest when none is set. Documents become file URLs and
 * share the URL path. Empty input is refused before a request is built, so a handler does not see
 * it from these functions.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include "platform/trace.h"

#include <utility>

namespace lark {

namespace {

ShellHandler& shellHandler() {
    static ShellHandler handler;
    return handler;
}

bool Carry(const ShellRequest& request) {
    if (const ShellHandler& handler = shellHandler())
        return handler(request);
    return RunShellRequest(request);
}

} // namespace

ShellHandler SetShellHandler(ShellHandler handler) {
    return std::exchange(shellHandler(), std::move(handler));
}

bool RunShellRequest(const ShellRequest& request) {
    if (request.kind == ShellRequest::Url)
        return QDesktopServices::openUrl(request.url);
    // Arguments go to the program as they are; no shell sees them.
    const bool started =
        QProcess::startDetached(request.program, request.arguments, request.workingFolder);
    if (!started)
        Trace("Shell::StartProgram: cannot start %s", qPrintable(request.program));
    // True means only that the program was started: it runs detached, so its exit code is not
    // reported here.
    return started;
}

bool ShellOpenUrl(const QUrl& url) {
    if (url.isEmpty() || !url.isValid()) {
        Trace("Shell::OpenUrl: invalid URL %s", qPrintable(url.toString()));
        return false;
    }
    ShellRequest r;
    r.kind = ShellRequest::Url;
    r.url = url;
    return Carry(r);
}

bool ShellOpenDocument(const QString& path) {
    if (path.isEmpty())
        return false;
    // A relative path is resolved against the current folder here, since the program that opens
    // the URL may run in another.
    return ShellOpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool ShellStartProgram(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) {
    if (program.isEmpty())
        return false;
    ShellRequest r;
    r.kind = ShellRequest::Program;
    r.program = program;
    r.arguments = arguments;
    r.workingFolder = workingFolder;
    return Carry(r);
}

} // namespace lark
