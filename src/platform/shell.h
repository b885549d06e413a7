#pragma once
// Opening URLs, documents and programs without a shell: URLs and documents go
// to the desktop's handler, programs are started detached with an argument
// list. Tests install a ShellRecorder to record instead of opening.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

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

// While one exists, the functions above record each request and return
// `result` instead of opening anything. Recorders do not nest.
class ShellRecorder {
public:
    explicit ShellRecorder(bool result = true);
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    const std::vector<ShellRequest>& Requests() const { return m_requests; }
    void SetResult(bool result) { m_result = result; }

private:
    friend bool ShellOpenUrl(const QUrl&);
    friend bool ShellStartProgram(const QString&, const QStringList&, const QString&);
    bool m_result;
    std::vector<ShellRequest> m_requests;
};

} // namespace lark
