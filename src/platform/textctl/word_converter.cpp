/*
 * Converts a document from one file format to another by running soffice as a separate process.
 * Convert looks up the program, gives the run a temporary profile, waits for RunConverter and then
 * checks that a non-empty file appeared in the output folder. The lookup goes through one
 * process-wide finder, which can be replaced, so a replacement affects each later conversion.
 * Failures come back as false with a text in error, and output is set only on success.
 */
#include "platform/textctl/word_converter.h"

#include "platform/textctl/converter_process.h"
#include "platform/trace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace lark {
namespace {

WordConverter::ProgramFinder& programFinder() {
    static WordConverter::ProgramFinder finder;
    return finder;
}

} // namespace

// A finder that is set has the last word: if it returns an empty path, PATH is not searched and
// Convert reports the converter as not installed.
QString WordConverter::Program() {
    const ProgramFinder& finder = programFinder();
    return finder ? finder() : FindOnPath();
}

QString WordConverter::FindOnPath() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// An empty finder brings back the search on PATH.
void WordConverter::SetProgramFinder(ProgramFinder finder) {
    programFinder() = std::move(finder);
}

// output and error must not be null; cancelled may be. It is written only after the converter has
// run, so callers set it to false beforehand.
bool WordConverter::Convert(const QString& input, const QString& format, const QString& outputDir,
                            QString* output, QString* error, int timeoutMs,
                            const ProgressFunction& progress, bool* cancelled) {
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
    // The comparison is case-sensitive, and whatever is neither doc nor docx gets the RTF filter.
    const QString filter = format == QLatin1String("doc") ? QStringLiteral("doc:MS Word 97")
                           : format == QLatin1String("docx")
                               ? QStringLiteral("docx:MS Word 2007 XML")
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
    // The run ends with every process of the converter, so the profile
    // folder goes only once nothing works in it any more.
    const QString what = QStringLiteral("The Word converter");
    const ConverterResult r =
        RunConverter(program, args, timeoutMs, progress, what + QStringLiteral(" \u2026"));
    if (cancelled)
        *cancelled = r.cancelled;
    if (!r.finished || !r.normalExit || r.exitCode != 0) {
        Trace("WordConverter::Convert: %s", (r.output + r.errors).constData());
        *error = ConverterFailure(what, r, timeoutMs);
        return false;
    }
    // soffice picks the file name itself, so it is rebuilt here: text.rtf converted to docx is
    // expected as text.docx in outputDir.
    const QString out =
        QDir(outputDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') +
                                 format.section(QLatin1Char(':'), 0, 0));
    if (!QFileInfo(out).isFile() || QFileInfo(out).size() == 0) {
        Trace("WordConverter::Convert: %s", (r.output + r.errors).constData());
        // it ended well but wrote nothing: its own words say why, if any
        *error = QStringLiteral("The Word converter could not convert the document.");
        // Standard output is used only when the error stream is blank; the message keeps the last
        // 400 characters.
        const QString words =
            QString::fromLocal8Bit(r.errors.trimmed().isEmpty() ? r.output : r.errors).trimmed();
        if (!words.isEmpty())
            *error += QLatin1Char(' ') + words.right(400);
        return false;
    }
    *output = out;
    return true;
}

} // namespace lark
