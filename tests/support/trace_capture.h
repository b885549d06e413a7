/*
 * Turns on the lark.trace category and puts a static handler into Qt's message stream. The handler
 * finds the live capture through one static pointer, stores the matching lines under a mutex and
 * passes other messages to the handler that was there before. There is room for one capture at a
 * time, since the pointer is cleared at the end and not given back to an earlier one.
 */
#pragma once
// While one exists, the program's trace (lark::Trace) is on and its lines
// are kept here instead of being printed.
#include "platform/trace.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <mutex>

namespace lark::test_support {

class TraceCapture {
public:
    TraceCapture() {
        // Set before the handler goes in, so the first message already finds its capture.
        current() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("lark.trace.debug=true"));
        m_previous = qInstallMessageHandler(&Handle);
    }
    ~TraceCapture() {
        // The handler is taken out first; the pointer must stay valid until then.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QStringLiteral("lark.trace.debug=false"));
        current() = nullptr;
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // How many lines contain `part`.
    int Count(const QString& part) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const QString& line : m_lines)
            n += line.contains(part) ? 1 : 0;
        return n;
    }

private:
    static TraceCapture*& current() {
        static TraceCapture* capture = nullptr;
        return capture;
    }
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        TraceCapture* c = current();
        // A message may carry no category, and strcmp must not get a null pointer.
        if (c && context.category && std::strcmp(context.category, "lark.trace") == 0) {
            std::lock_guard lock(c->m_mutex);
            c->m_lines << text;
            return;
        }
        if (c && c->m_previous)
            c->m_previous(type, context, text);
    }

    mutable std::mutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace lark::test_support
