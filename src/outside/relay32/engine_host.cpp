// The engine's way to the screen: the host the program handed in. The
// pointer is read on the translators' threads (the pause) and on the GUI
// thread (log and notices), hence atomic; the host outlives its use.
#include "outside/relay32/relay32.h"
#include "outside/relay32/translator.h"

#include <atomic>

namespace relay32 {
namespace {

std::atomic<IEngineHost*> g_host{nullptr};

} // namespace

void SetEngineHost(IEngineHost* host) {
    g_host.store(host);
}

void MakeWindowsVisible() {
    if (IEngineHost* host = g_host.load())
        host->ShowLog(true);
}

void MakeWindowsInVisible() {
    if (IEngineHost* host = g_host.load())
        host->ShowLog(false);
}

namespace detail {

void LogAnalysis(const QString& line) {
    if (!g_host.load())
        return;
    PostToGui([line]() {
        if (IEngineHost* host = g_host.load())
            host->LogLine(line);
    });
}

void Notice(const QString& text) {
    PostToGui([text]() {
        if (IEngineHost* host = g_host.load())
            host->Notice(text);
    });
}

int wordDelay() {
    const IEngineHost* host = g_host.load();
    return host ? host->WordPause() : 0;
}

} // namespace detail
} // namespace relay32
