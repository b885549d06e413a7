#pragma once
// Long work on the GUI thread (a big file read, a converter that runs for
// seconds): the window keeps painting, a progress dialog with a Cancel
// button shows once the work has lasted a moment, and input meant for the
// other windows waits until the work is done.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QEventLoop;
class QProgressDialog;
class QWidget;

namespace lark {

// What long work reports: `done` of `total` (a total of 0 has no measure:
// the bar only shows that work goes on). Returns false once the user
// cancelled; the work then stops and changes nothing.
using ProgressFunction = std::function<bool(qint64 done, qint64 total)>;

class WorkProgress {
public:
    // `label` says what is done ("Opening big.rtf ..."); the dialog belongs
    // to `owner`'s window.
    WorkProgress(QWidget* owner, const QString& label);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Reports progress and lets waiting events through (at most every few
    // milliseconds, so that a caller may step often). False once cancelled.
    bool Step(qint64 done, qint64 total);
    // Lets events through for up to `ms` milliseconds, or until Wake().
    // False once cancelled.
    bool Wait(int ms);
    void Wake();
    bool Cancelled() const { return m_cancelled; }
    // Step as a function for the readers and converters.
    ProgressFunction Function();

    // The "Cancel" button's text in the interface language.
    static QString CancelText();
    // How long work runs before its dialog shows (short work never shows a
    // dialog that flashes and goes): the program hands in kShowDelayMs (-1
    // means the same; 0 also lets events through at every step).
    static constexpr int kShowDelayMs = 400;
    static void SetShowDelay(int ms);
    // The dialog of the work in progress while one shows, else null.
    static QProgressDialog* CurrentDialog();

private:
    void Pump();
    void ShowDialog();

    QPointer<QWidget> m_owner;
    QString m_label;
    QElapsedTimer m_started;
    QElapsedTimer m_lastPump;
    QPointer<QProgressDialog> m_dialog;
    QEventLoop* m_wait = nullptr;
    WorkProgress* m_outer = nullptr;
    bool m_cancelled = false;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace lark
