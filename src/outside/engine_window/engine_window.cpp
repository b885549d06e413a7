/*
 * Keeps at most one log window, made by the first ShowLog(true) and reused until it is closed, and
 * drops log lines while that window is missing or hidden.
 */
#include "outside/engine_window/engine_window.h"

#include "platform/message_box.h"

#include <QPlainTextEdit>

namespace engine_window {

EngineWindow::~EngineWindow() {
    delete m_log.data();
}

void EngineWindow::ShowLog(bool visible) {
    if (!visible) {
        if (m_log)
            m_log->hide();
        return;
    }
    if (!m_log) {
        auto* w = new QPlainTextEdit;
        w->setObjectName(QStringLiteral("relay32EngineLog"));
        w->setWindowTitle(QStringLiteral("Translation engine"));
        w->setReadOnly(true);
        w->setMaximumBlockCount(500);
        // Closing deletes the window; the QPointer m_log then turns null, so the next
        // ShowLog(true) makes a new, empty one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(640, 320);
        m_log = w;
    }
    m_log->show();
}

void EngineWindow::LogLine(const QString& line) {
    if (m_log && m_log->isVisible())
        m_log->appendPlainText(line);
}

void EngineWindow::Notice(const QString& text) {
    lark::MessageBox(text, QStringLiteral("Larkspire"), lark::MB_OK | lark::MB_ICONINFORMATION);
}

} // namespace engine_window
