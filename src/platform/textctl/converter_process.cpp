#include "platform/textctl/converter_process.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <signal.h>
#include <unistd.h>

namespace lark {
namespace {

PdfText::ProgramFinder& pdfProgramFinder() {
    static PdfText::ProgramFinder finder;
    return finder;
}

} // namespace

namespace {

// Ends every process of `group`: asked first, then forced. Returns once
// none is left or the limit passed; the window keeps painting meanwhile.
void EndProcessGroup(QProcess& proc, qint64 group) {
    const auto waitGone = [&](int limitMs) {
        QElapsedTimer t;
        t.start();
        while (ProcessGroupAlive(group) && t.elapsed() < limitMs) {
            if (proc.state() != QProcess::NotRunning)
                proc.waitForFinished(20); // reaps the program itself
            else
                QThread::msleep(20);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return !ProcessGroupAlive(group);
    };
    if (group > 0) {
        ::kill(-pid_t(group), SIGTERM);
        if (!waitGone(3000)) {
            ::kill(-pid_t(group), SIGKILL);
            waitGone(3000);
        }
    }
    if (proc.state() != QProcess::NotRunning) {
        proc.kill();
        proc.waitForFinished(2000);
    }
}

// The last lines a program wrote, for a message: at most `max` characters.
QString LastWords(const QByteArray& output, int max) {
    QString text = QString::fromLocal8Bit(output).trimmed();
    if (text.size() > max)
        text = QStringLiteral("\u2026") + text.right(max);
    return text;
}

} // namespace

bool ProcessGroupAlive(qint64 group) {
    if (group <= 0)
        return false;
    if (::kill(-pid_t(group), 0) != 0)
        return errno != ESRCH;
    // Members that ended but were not reaped yet (their parent is gone or
    // busy) still count for kill(); only a living one counts here.
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return true;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 3 || fields[2].toLongLong() != group)
            continue;
        if (fields[0] != "Z" && fields[0] != "X")
            return true;
    }
    return false;
}

ConverterResult RunConverter(const QString& program, const QStringList& args, int timeoutMs,
                             const ProgressFunction& progress, const QString& label) {
    ConverterResult r;
    std::optional<WorkProgress> own;
    ProgressFunction step = progress;
    if (!step) {
        own.emplace(QApplication::activeWindow(), label);
        step = own->Function();
    }
    QProcess proc;
    // A group of its own: the office suite's launcher starts the real
    // program as a child, which must end with it.
    proc.setChildProcessModifier([] { ::setpgid(0, 0); });
    proc.start(program, args);
    if (proc.state() == QProcess::NotRunning || !proc.waitForStarted(10000)) {
        r.startError = proc.errorString();
        return r;
    }
    r.started = true;
    const qint64 group = proc.processId();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    while (proc.state() != QProcess::NotRunning) {
        if (clock.elapsed() >= timeoutMs) {
            r.timedOut = true;
            break;
        }
        if (!step(clock.elapsed(), 0)) {
            r.cancelled = true;
            break;
        }
        if (proc.state() == QProcess::NotRunning)
            break;
        // Paint and timer events go on; clicks and keys reach the progress
        // dialog only, at the next step.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    tick.stop();
    if (r.timedOut || r.cancelled) {
        EndProcessGroup(proc, group);
        return r;
    }
    r.finished = true;
    r.normalExit = proc.exitStatus() == QProcess::NormalExit;
    r.exitCode = proc.exitCode();
    r.output = proc.readAllStandardOutput();
    r.errors = proc.readAllStandardError();
    // helpers the program left behind go with it
    if (ProcessGroupAlive(group))
        EndProcessGroup(proc, group);
    return r;
}

QString ConverterFailure(const QString& what, const ConverterResult& r, int timeoutMs) {
    if (!r.started)
        return what + QStringLiteral(" could not be started: ") + r.startError;
    if (r.cancelled)
        return what + QStringLiteral(" was cancelled.");
    if (r.timedOut)
        return what + (timeoutMs <= 1000
                           ? QStringLiteral(" did not finish within a second and was stopped.")
                           : QStringLiteral(" did not finish within %1 seconds and was stopped.")
                                 .arg((timeoutMs + 999) / 1000));
    QString text = !r.normalExit ? what + QStringLiteral(" stopped unexpectedly.")
                   : r.exitCode != 0
                       ? what + QStringLiteral(" ended with error code %1.").arg(r.exitCode)
                       : what + QStringLiteral(" wrote no result.");
    const QString words = LastWords(r.errors.trimmed().isEmpty() ? r.output : r.errors, 400);
    if (!words.isEmpty())
        text += QLatin1Char(' ') + words;
    return text;
}

QString PdfText::Program() {
    const ProgramFinder& finder = pdfProgramFinder();
    return finder ? finder() : FindOnPath();
}

QString PdfText::FindOnPath() {
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

void PdfText::SetProgramFinder(ProgramFinder finder) {
    pdfProgramFinder() = std::move(finder);
}

bool PdfText::Read(const QString& pdfPath, QString* text, QString* error, int timeoutMs,
                   const ProgressFunction& progress, bool* cancelled) {
    const QString program = Program();
    if (program.isEmpty()) {
        *error = QStringLiteral("The PDF reader (pdftotext) is not installed.");
        return false;
    }
    const ConverterResult r = RunConverter(program,
                                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-q"), pdfPath, QStringLiteral("-")},
                                           timeoutMs, progress);
    if (cancelled)
        *cancelled = r.cancelled;
    if (!r.finished || !r.normalExit || r.exitCode != 0) {
        *error = r.finished && r.normalExit
                     ? QStringLiteral("The PDF file could not be read: ") +
                           ConverterFailure(QStringLiteral("The PDF reader"), r, timeoutMs)
                     : ConverterFailure(QStringLiteral("The PDF reader"), r, timeoutMs);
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
