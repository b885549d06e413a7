// The engine's own window: a log of how each sentence was analysed (word,
// key found, readings). Shown and hidden on request; silent while hidden.
#include "outside/relay32/relay32.h"
#include "outside/relay32/translator.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>

namespace relay32 {
namespace {

QPointer<QPlainTextEdit>& window() {
    static QPointer<QPlainTextEdit> w;
    return w;
}

} // namespace

void MakeWindowsVisible() {
    if (!window()) {
        auto* w = new QPlainTextEdit;
        w->setObjectName(QStringLiteral("relay32EngineLog"));
        w->setWindowTitle(QStringLiteral("Translation engine"));
        w->setReadOnly(true);
        w->setMaximumBlockCount(500);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(640, 320);
        window() = w;
    }
    window()->show();
}

void MakeWindowsInVisible() {
    if (window())
        window()->hide();
}

namespace detail {

void LogAnalysis(const QString& line) {
    PostToGui([line]() {
        if (QPlainTextEdit* w = window(); w && w->isVisible())
            w->appendPlainText(line);
    });
}

} // namespace detail
} // namespace relay32
