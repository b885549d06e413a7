#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include "platform/trace.h"

namespace lark {

namespace {
ShellRecorder* g_recorder = nullptr;
}

ShellRecorder::ShellRecorder(bool result) : m_result(result) {
    g_recorder = this;
}

ShellRecorder::~ShellRecorder() {
    if (g_recorder == this)
        g_recorder = nullptr;
}

bool ShellOpenUrl(const QUrl& url) {
    if (url.isEmpty() || !url.isValid()) {
        Trace("Shell::OpenUrl: invalid URL %s", qPrintable(url.toString()));
        return false;
    }
    if (g_recorder) {
        ShellRequest r;
        r.kind = ShellRequest::Url;
        r.url = url;
        g_recorder->m_requests.push_back(r);
        return g_recorder->m_result;
    }
    return QDesktopServices::openUrl(url);
}

bool ShellOpenDocument(const QString& path) {
    if (path.isEmpty())
        return false;
    return ShellOpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool ShellStartProgram(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) {
    if (program.isEmpty())
        return false;
    if (g_recorder) {
        ShellRequest r;
        r.kind = ShellRequest::Program;
        r.program = program;
        r.arguments = arguments;
        r.workingFolder = workingFolder;
        g_recorder->m_requests.push_back(r);
        return g_recorder->m_result;
    }
    // Arguments go to the program as they are; no shell sees them.
    const bool started = QProcess::startDetached(program, arguments, workingFolder);
    if (!started)
        Trace("Shell::StartProgram: cannot start %s", qPrintable(program));
    return started;
}

} // namespace lark
