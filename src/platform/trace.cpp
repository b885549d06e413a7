/*
 * Formats printf-style texts and logs them at debug level, skipping the formatting while that
 * level is switched off.
 */
#include "platform/trace.h"

#include <cstdarg>

Q_LOGGING_CATEGORY(larkTrace, "lark.trace", QtWarningMsg)

namespace lark {

void Trace(const char* format, ...) {
    if (!larkTrace().isDebugEnabled())
        return;
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    qCDebug(larkTrace).noquote() << text;
}

} // namespace lark
