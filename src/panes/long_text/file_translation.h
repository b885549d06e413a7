#pragma once
// The worker that has the dispatcher translate one whole file, shared by the
// long-text and HTML-file dialogs. The worker holds its parameters by value
// and tells its window that it has ended (with the dispatcher's result) as a
// queued call on the GUI thread; progress comes from the dispatcher itself,
// to the window given to SetAbortWindow32.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <thread>

namespace lark {

// A window the worker reports its end to.
class IFileTranslationWindow {
public:
    virtual ~IFileTranslationWindow() = default;
    // result: the dispatcher's status (0 done, 40 stopped, other failed).
    virtual void OnTranslationDone(int result) = 0;
};

struct FileTranslationParams {
    QString source;
    QString target;
    long translator = -1;
    // The source is known to be UTF-8 (the whole-text road writes it so);
    // otherwise the worker looks for a UTF-8 declaration.
    bool utf8 = false;
    // Receives OnTranslationDone; must implement IFileTranslationWindow.
    QPointer<QObject> window;
};

// The file's first 999 bytes declare UTF-8 ("utf-8", "Utf-8" or "UTF-8"
// anywhere but at the very start).
bool DeclaresUtf8(const QString& path);

// Runs the dispatcher's file translation; its result.
int FileTranslationThread(FileTranslationParams params);

// Per cent of a file done: 100 for nothing reported yet or beyond the end,
// and 99 shows as 100.
int ProgressPercent(quint64 processed, quint64 total);

// One worker thread of a dialog. The dialog joins it before it ends, so that
// nothing of the dialog is used after it is gone.
class FileTranslationWorker {
public:
    FileTranslationWorker() = default;
    ~FileTranslationWorker() { Join(); }
    FileTranslationWorker(const FileTranslationWorker&) = delete;
    FileTranslationWorker& operator=(const FileTranslationWorker&) = delete;

    void Start(FileTranslationParams params);
    void Join();
    bool Running() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace lark
