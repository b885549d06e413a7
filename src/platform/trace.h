#pragma once
// One trace function for the whole program. Silent by default; enable with
// QT_LOGGING_RULES="lark.trace=true". Texts begin with "Class::Method:".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(larkTrace)

namespace lark {
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
