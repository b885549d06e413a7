#include "platform/textctl/converter_process.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace lark {
namespace {
QString g_testPdfProgram;
bool g_testPdfProgramSet = false;
} // namespace

ConverterResult RunConverter(const QString& program, const QStringList& args, int timeoutMs) {
    ConverterResult r;
    QProcess proc;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    proc.start(program, args);
    if (proc.state() == QProcess::NotRunning || !proc.waitForStarted(10000)) {
        r.startError = proc.errorString();
        return r;
    }
    r.started = true;
    limit.start(timeoutMs);
    // Paint and timer events go on; clicks and keys wait, so that no command
    // runs in the middle of the load or save that called us.
    if (proc.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (proc.state() != QProcess::NotRunning) {
        proc.kill();
        proc.waitForFinished(5000);
        return r;
    }
    r.finished = true;
    r.normalExit = proc.exitStatus() == QProcess::NormalExit;
    r.exitCode = proc.exitCode();
    r.output = proc.readAllStandardOutput();
    r.errors = proc.readAllStandardError();
    return r;
}

QString PdfText::Program() {
    if (g_testPdfProgramSet)
        return QFileInfo(g_testPdfProgram).isExecutable() ? g_testPdfProgram : QString();
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

void PdfText::SetProgramForTest(const QString& program) {
    g_testPdfProgram = program;
    g_testPdfProgramSet = !program.isEmpty();
}

bool PdfText::Read(const QString& pdfPath, QString* text, QString* error, int timeoutMs) {
    const QString program = Program();
    if (program.isEmpty()) {
        *error = QStringLiteral("The PDF reader (pdftotext) is not installed.");
        return false;
    }
    const ConverterResult r = RunConverter(program,
                                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-q"), pdfPath, QStringLiteral("-")},
                                           timeoutMs);
    if (!r.started) {
        *error = QStringLiteral("The PDF reader could not be started: ") + r.startError;
        return false;
    }
    if (!r.finished) {
        *error = QStringLiteral("The PDF reader did not finish in time.");
        return false;
    }
    if (!r.normalExit || r.exitCode != 0) {
        *error = QStringLiteral("The PDF file could not be read.");
        return false;
    }
    // Lines of a paragraph come one by one, paragraphs mostly apart by an
    // empty line, pages ended by a form feed. A line that fills the width
    // was wrapped and goes on in the next one; a shorter one (a heading, a
    // list item, a table cell, a paragraph's last line) ends its paragraph.
    QString raw = QString::fromUtf8(r.output);
    raw.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    raw.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    QStringList lines = raw.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    qsizetype widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, line.size());
    const qsizetype full = widest * 8 / 10;
    QStringList paragraphs;
    QString current;
    bool wrapped = false;
    for (const QString& l : lines) {
        if (l.isEmpty() || (!current.isEmpty() && !wrapped)) {
            if (!current.isEmpty())
                paragraphs.append(current);
            current.clear();
        }
        wrapped = l.size() >= full;
        if (l.isEmpty())
            continue;
        if (current.isEmpty())
            current = l;
        else if (current.endsWith(QLatin1Char('-')) && current.size() > 1 &&
                 current[current.size() - 2].isLetter())
            current += l; // a line broken after the hyphen of a compound
        else
            current += QLatin1Char(' ') + l;
    }
    if (!current.isEmpty())
        paragraphs.append(current);
    *text = paragraphs.join(QLatin1Char('\n'));
    return true;
}

} // namespace lark
