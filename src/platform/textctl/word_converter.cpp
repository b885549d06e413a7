#include "platform/textctl/word_converter.h"

#include "platform/trace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace lark {
namespace {
QString g_testProgram;
bool g_testProgramSet = false;
} // namespace

QString WordConverter::Program() {
    if (g_testProgramSet)
        return QFileInfo(g_testProgram).isExecutable() ? g_testProgram : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void WordConverter::SetProgramForTest(const QString& program) {
    g_testProgram = program;
    g_testProgramSet = !program.isEmpty();
}

bool WordConverter::Convert(const QString& input, const QString& format, const QString& outputDir,
                            QString* output, QString* error, int timeoutMs) {
    const QString program = Program();
    if (program.isEmpty()) {
        *error = QStringLiteral("The Word converter (soffice) is not installed.");
        return false;
    }
    // A profile of its own: a running office of the user neither takes the
    // job over nor sees its settings changed.
    QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/lark-office-XXXXXX"));
    if (!profile.isValid()) {
        *error = QStringLiteral("No temporary folder for the Word converter.");
        return false;
    }
    const QString filter = format == QLatin1String("doc") ? QStringLiteral("doc:MS Word 97")
                                                          : QStringLiteral("rtf:Rich Text Format");
    const QStringList args = {QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(profile.path()).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--nologo"),
                              QStringLiteral("--nodefault"),
                              QStringLiteral("--nolockcheck"),
                              QStringLiteral("--convert-to"),
                              filter,
                              QStringLiteral("--outdir"),
                              outputDir,
                              input};
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(program, args);
    if (!proc.waitForStarted(10000)) {
        *error = QStringLiteral("The Word converter could not be started: ") + proc.errorString();
        return false;
    }
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        proc.waitForFinished(5000);
        *error = QStringLiteral("The Word converter did not finish in time.");
        return false;
    }
    const QString out =
        QDir(outputDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + format);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 ||
        !QFileInfo(out).isFile() || QFileInfo(out).size() == 0) {
        Trace("WordConverter::Convert: %s", proc.readAll().constData());
        *error = QStringLiteral("The Word converter could not convert the document.");
        return false;
    }
    *output = out;
    return true;
}

} // namespace lark
