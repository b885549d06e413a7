#pragma once
// The long-text dialog of the whole-text command: the dispatcher translates
// the text's file in one call on a worker thread, with the current options
// (Background) or faster ones (Fast), while the dialog shows the per cent
// done. exec() gives IDCANCEL when the file translation has ended well and
// IDOK when the user closed the dialog; State() then tells whether a file
// translation had been started (and was stopped).
#include "outside/relay32/relay32.h"
#include "panes/long_text/file_translation.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QPushButton;

namespace lark {

class CFastTrans : public QDialog,
                   public relay32::IDispatcherWindow,
                   public IFileTranslationWindow {
    Q_OBJECT
public:
    static constexpr int IDD = 193;
    static constexpr int IDC_BACKGROUND = 106;
    static constexpr int IDC_FAST = 107;
    static constexpr int IDC_STATUS_LABEL = 165;
    static constexpr int IDC_PROGRESS = 167;
    static constexpr int ID_HELP_BUTTON = 57670;
    enum State { Idle = 0, Background = 1, Fast = 2 };

    explicit CFastTrans(long translator, QWidget* parent = nullptr);
    ~CFastTrans() override;

    QString m_strSource;
    QString m_strTarget;
    quint32 m_dwsize = 0; // 0: no progress shown (64-bit arithmetic below)

    int GetState() const { return m_nState; }
    // The dispatcher's result of the ended file translation (-1: none yet).
    int Result() const { return m_nResult; }
    quint64 Processed() const { return m_processed; }
    QString ProgressText() const;

    void OnBackground();
    void OnFast();
    // The Cancel button and Esc.
    void OnOK();
    void OnProgressChange(quint64 processed);

    // relay32::IDispatcherWindow
    void OnTranslateProgress(long bytesProcessed) override;
    // IFileTranslationWindow
    void OnTranslationDone(int result) override;

protected:
    void reject() override { OnOK(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void StartWorker();
    void RestoreOptions();
    void EndDialog(int code);

    long m_translator;
    int m_nState = Idle;
    quint64 m_processed = 0;
    QElapsedTimer m_shown; // since the progress text last changed
    int m_nResult = -1;
    bool m_ended = false;
    relay32::OPTION m_workingOptions;
    relay32::OPTION m_savedOptions;
    FileTranslationWorker m_worker;
    QPushButton* m_background = nullptr;
    QPushButton* m_fast = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_progress = nullptr;
};

} // namespace lark
