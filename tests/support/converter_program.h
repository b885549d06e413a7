#pragma once
// Tests choose the converter programs: a path to use (a missing one, or one
// that cannot run, means not installed); an empty path returns to the one
// found on PATH.
#include "platform/textctl/converter_process.h"
#include "platform/textctl/word_converter.h"

#include <QFileInfo>
#include <QString>

namespace lark::test_support {

template <class Converter> void UseProgram(const QString& program) {
    if (program.isEmpty()) {
        Converter::SetProgramFinder({});
        return;
    }
    Converter::SetProgramFinder(
        [program] { return QFileInfo(program).isExecutable() ? program : QString(); });
}

} // namespace lark::test_support
