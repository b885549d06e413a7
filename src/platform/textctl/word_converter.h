#pragma once
// Word documents through the office suite run headless as a converter, with
// a profile of its own, a time limit, progress and Cancel.
#include "platform/work_progress.h"

#include <QString>
#include <functional>

namespace lark {

class WordConverter {
public:
    // The converter program (empty: not installed).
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
    // Where the converter is: the program hands in FindOnPath (also what an
    // empty finder means); another front end its own.
    using ProgramFinder = std::function<QString()>;
    static void SetProgramFinder(ProgramFinder finder);
    static QString FindOnPath();
};

} // namespace lark
