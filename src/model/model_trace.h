#pragma once
// The model stays free of Qt: what it has to trace goes to a hook that the
// program sets (the frame forwards it to the program's trace). Silent while
// no hook is set.

namespace lark {

using ModelTraceHook = void (*)(const char* text);

void setModelTraceHook(ModelTraceHook hook);
void modelTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace lark
