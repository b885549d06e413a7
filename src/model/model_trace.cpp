/*
 * Formats printf-style messages and hands them to one process-wide hook; without a hook, the
 * arguments are not even formatted.
 */
#include "model/model_trace.h"

#include <cstdarg>
#include <cstdio>

namespace lark {

namespace {
ModelTraceHook g_hook = nullptr;
}

void setModelTraceHook(ModelTraceHook hook) {
    g_hook = hook;
}

void modelTrace(const char* format, ...) {
    if (!g_hook)
        return;
    // Longer messages are cut to 511 bytes plus the terminating null.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_hook(text);
}

} // namespace lark
