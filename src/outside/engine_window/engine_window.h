#pragma once
// The engine's windows on the screen: the log of how each sentence was
// analysed (word, key found, readings), shown and hidden on request and
// silent while hidden, and the engine's notices as message boxes. The
// program hands one in as the engine's host.
#include "outside/relay32/relay32.h"

#include <QPointer>

class QPlainTextEdit;

namespace engine_window {

class EngineWindow : public relay32::IEngineHost {
public:
    EngineWindow() = default;
    ~EngineWindow() override;
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

    void ShowLog(bool visible) override;
    void LogLine(const QString& line) override;
    void Notice(const QString& text) override;

private:
    QPointer<QPlainTextEdit> m_log; // made when first shown; closing deletes it
};

} // namespace engine_window
