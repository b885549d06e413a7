#pragma once
// The tests' host of the engine: it keeps the log lines and notices the
// engine gives, and makes the engine wait before each word, so that cancel
// and time-out can be driven deterministically.
#include "outside/relay32/relay32.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <vector>

namespace lark::test_support {

class EngineHostDouble : public relay32::IEngineHost {
public:
    void ShowLog(bool visible) override { logShown = visible; }
    void LogLine(const QString& line) override { lines.push_back(line); }
    void Notice(const QString& text) override { notices.push_back(text); }
    int WordPause() const override { return pause.load(); }

    std::atomic<int> pause{0};
    bool logShown = false;
    std::vector<QString> lines;   // GUI thread only
    std::vector<QString> notices; // GUI thread only
};

// One double for the whole test program, made the engine's host on each
// call (a test may have handed in another meanwhile). It lives to the
// program's end: translators still at work may ask it for their pause.
inline EngineHostDouble& EngineHost() {
    static EngineHostDouble* const host = new EngineHostDouble;
    relay32::SetEngineHost(host);
    return *host;
}

// Makes `host` the engine's host while it lives; the double after it.
class EngineHostScope {
public:
    explicit EngineHostScope(relay32::IEngineHost* host) { relay32::SetEngineHost(host); }
    ~EngineHostScope() { EngineHost(); }
    EngineHostScope(const EngineHostScope&) = delete;
    EngineHostScope& operator=(const EngineHostScope&) = delete;
};

// The engine waits this long before each word (0: not at all).
inline void SetWordDelay(int milliseconds) {
    EngineHost().pause = std::max(0, milliseconds);
}

} // namespace lark::test_support
