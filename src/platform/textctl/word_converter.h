#pragma once
// Word documents through the office suite run headless as a converter, with
// a profile of its own, a time limit, progress and Cancel.
#include "platform/work_progress.h"

#include <QString>

namespace lark {

class WordConverter {
public:
    // The converter program found on PATH, or the one a test set.
    static QString Program();
    static bool Available() { return !Program().isEmpty(); }
    // Converts `input` to `format` ("rtf", "doc" or "docx") into `outputDir`. On
    // success `output` names the new file; on failure `error` says why, in
    // the converter's own words where it gave any. `progress` hears how the
    // run goes and may cancel it (`cancelled` is then set); without it the
    // run shows a progress dialog of its own.
    static bool Convert(const QString& input, const QString& format, const QString& outputDir,
                        QString* output, QString* error, int timeoutMs = 90000,
                        const ProgressFunction& progress = {}, bool* cancelled = nullptr);
    // Tests: a program path to use instead (a missing path = not installed);
    // an empty text returns to the search on PATH.
    static void SetProgramForTest(const QString& program);
};

} // namespace lark
