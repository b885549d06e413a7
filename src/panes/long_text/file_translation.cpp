/*
 * Translates one file on a worker thread. The worker settles the encoding flag, makes the
 * dispatcher call and posts the status to the window, while ProgressPercent turns the dispatcher's
 * byte counts into the numbers shown.
 */
#include "panes/long_text/file_translation.h"

#include "outside/relay32/relay32.h"
#include "platform/messages.h"

#include <QFile>
#include <QMetaObject>

namespace lark {

bool DeclaresUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(999);
    for (const char* mark : {"utf-8", "Utf-8", "UTF-8"}) {
        const qsizetype at = head.indexOf(mark);
        if (at > 0 || (at == 0 && head.indexOf(mark, 1) > 0))
            return true;
    }
    return false;
}

int FileTranslationThread(FileTranslationParams params) {
    const int utf8 = params.utf8 || DeclaresUtf8(params.source) ? 1 : 0;
    int result = relay32::StatusError;
    int second = 0;
    relay32::TranslateFile(int(params.translator), params.source, params.target, utf8, &result,
                           &second);
    QPointer<QObject> window = params.window;
    if (window)
        PostCall(window.data(), [window, result] {
            // The dialog may be destroyed before the queued call runs, so the QPointer is read
            // again here.
            if (auto* w = dynamic_cast<IFileTranslationWindow*>(window.data()))
                w->OnTranslationDone(result);
        });
    return result;
}

int ProgressPercent(quint64 processed, quint64 total) {
    if (processed == 0 || processed > total || total == 0)
        return 100;
    // 995 of 1000 gives 99 and shows as 100.
    const int percent = int(processed * 100 / total);
    return percent == 99 ? 100 : percent;
}

void FileTranslationWorker::Start(FileTranslationParams params) {
    // Assigning to a joinable std::thread would terminate the program, so an earlier worker is
    // joined first.
    Join();
    m_thread = std::thread(
        [params = std::move(params)]() mutable { FileTranslationThread(std::move(params)); });
}

void FileTranslationWorker::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lark
