#pragma once
// Converter programs (the office suite for Word files, pdftotext for PDF
// files) run to their end while the window keeps painting: a local event
// loop waits for them, user input waits until they are done.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lark {

struct ConverterResult {
    bool started = false;
    bool finished = false; // ended by itself within the time limit
    bool normalExit = false;
    int exitCode = -1;
    QByteArray output; // standard output
    QByteArray errors; // standard error
    QString startError;
};

// Runs `program` with `args` (no shell); a program still running after
// `timeoutMs` is killed.
ConverterResult RunConverter(const QString& program, const QStringList& args, int timeoutMs);

// The text of a PDF file through pdftotext (poppler-utils).
class PdfText {
public:
    static QString Program();
    static bool Available() { return !Program().isEmpty(); }
    // The text of `pdfPath` with its paragraphs joined again (line breaks
    // inside a paragraph become blanks); false with `error` when it cannot
    // be read. A PDF without text gives true and an empty text.
    static bool Read(const QString& pdfPath, QString* text, QString* error, int timeoutMs = 60000);
    // Tests: a program path to use instead (a missing path = not installed);
    // an empty text returns to the search on PATH.
    static void SetProgramForTest(const QString& program);
};

} // namespace lark
