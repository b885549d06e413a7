#pragma once
// Converter programs (the office suite for Word files, pdftotext for PDF
// files) run to their end while the window keeps painting: a progress
// dialog with a Cancel button shows while they run, and input to the
// window waits until they are done.
#include "platform/work_progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace lark {

struct ConverterResult {
    bool started = false;
    bool finished = false;  // ended by itself within the time limit
    bool cancelled = false; // the user stopped it
    bool timedOut = false;  // stopped at the time limit
    bool normalExit = false;
    int exitCode = -1;
    QByteArray output; // standard output
    QByteArray errors; // standard error
    QString startError;
};

// Runs `program` with `args` (no shell) in a process group of its own, so
// that the helpers it starts end with it. A program still running after
// `timeoutMs`, or when `progress` says the user cancelled, is ended with its
// whole group; the call returns once none of the group is left, so that the
// caller may remove the files it worked on. Without `progress` the run gets
// a progress dialog of its own, labelled `label`.
ConverterResult RunConverter(const QString& program, const QStringList& args, int timeoutMs,
                             const ProgressFunction& progress = {},
                             const QString& label = QString());

// Why a converter run failed, in a sentence that starts with `what` ("The
// Word converter"): not started, stopped at the time limit, crashed, or
// ended with an error code and the last lines it wrote.
QString ConverterFailure(const QString& what, const ConverterResult& r, int timeoutMs);

// True while a process of group `group` is alive (zombies do not count).
bool ProcessGroupAlive(qint64 group);

// The text of a PDF file through pdftotext (poppler-utils).
class PdfText {
public:
    static QString Program();
    static bool Available() { return !Program().isEmpty(); }
    // The text of `pdfPath` with its paragraphs joined again (line breaks
    // inside a paragraph become blanks); false with `error` when it cannot
    // be read. A PDF without text gives true and an empty text.
    // `cancelled`, when given, is set when the user stopped the reader.
    static bool Read(const QString& pdfPath, QString* text, QString* error, int timeoutMs = 60000,
                     const ProgressFunction& progress = {}, bool* cancelled = nullptr);
    // Where the reader is (empty: not installed): the program hands in
    // FindOnPath (also what an empty finder means); another front end its own.
    using ProgramFinder = std::function<QString()>;
    static void SetProgramFinder(ProgramFinder finder);
    static QString FindOnPath();
};

} // namespace lark
