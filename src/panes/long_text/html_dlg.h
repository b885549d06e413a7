#pragma once
// The HTML-file dialog: one web page translated into another file by the
// dispatcher on a worker thread, markup, scripts and styles kept as they
// stand. Several pages can be translated one after the other; the dialog
// guesses each source page's language when it is chosen.
#include "outside/relay32/relay32.h"
#include "panes/long_text/file_translation.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lark {

class CHtmlDlg : public QDialog, public relay32::IDispatcherWindow, public IFileTranslationWindow {
    Q_OBJECT
public:
    static constexpr int IDD = 184;
    static constexpr int IDC_START = 1;
    static constexpr int IDC_CLOSE = 2;
    static constexpr int IDC_CANCEL_TRANSLATION = 102;
    static constexpr int IDC_CREATE = 1609;
    static constexpr int IDC_SELECT = 1610;
    static constexpr int IDC_STATE = 167;
    static constexpr int IDC_NOTE = 172;
    static constexpr int IDC_SOURCE = 1642;
    static constexpr int IDC_TARGET = 1643;
    static constexpr int IDC_HELP_BUTTON = 9;

    explicit CHtmlDlg(long translator, QWidget* parent = nullptr);
    ~CHtmlDlg() override;

    // The file dialogs (open: a page to read; else one to write). The
    // program hands in ChooseWithFileDialog, the system's file dialog (also
    // what an empty function means); another front end its own. Empty: the
    // user cancelled.
    using FileChooser = std::function<QString(bool open, QWidget* parent)>;
    static void SetFileChooser(FileChooser chooser);
    static QString ChooseWithFileDialog(bool open, QWidget* parent);
    static bool BrowseHtmlFile(bool open, QWidget* parent, QString& path);
    // The file dialog's filter, from the string table's "text|pattern|..." form.
    static QString FileFilter();

    void OnSelectSource();
    void OnCreateTarget();
    void OnOK();
    void OnCancelTranslation();
    void OnProgressChange(quint64 processed);
    // The language of a page's text after its tags are taken out.
    void ShowPageLanguage(const QByteArray& page);

    bool Translating() const { return m_worker.Running() || m_total != 0; }
    QString StateText() const;
    QString NoteText() const;
    int Result() const { return m_nResult; }

    // relay32::IDispatcherWindow
    void OnTranslateProgress(long bytesProcessed) override;
    // IFileTranslationWindow
    void OnTranslationDone(int result) override;

protected:
    // Esc and the window's close button wait while a page is translated.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetRunning(bool running);

    long m_translator;
    FileTranslationWorker m_worker;
    quint64 m_total = 0;
    quint64 m_processed = 0;
    int m_nResult = -1;
    QPushButton* m_start = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_select = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_note = nullptr;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_target = nullptr;
};

} // namespace lark
