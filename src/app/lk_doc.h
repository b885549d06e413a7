#pragma once
// The single document. It holds no text (each view loads and saves its
// own); it keeps one page-settings record per view, decides whether the
// frame may close and saves the target text for sending it by mail.
#include "platform/doc_view.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace lark {

class ILKFrame;
class ILKTextView;

// The printer defaults a record carries (the default printer's set-up).
struct PrinterDefaults {
    bool valid = false;
    QString printerName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
};

// Page settings of one view.
struct ViewSettingsRecord {
    int pageType = 0; // 0 DIN A4, 1 DIN A5, 2 US-Legal, 3 US-Letter
    int leftBorder = 0, rightBorder = 0, topBorder = 0, bottomBorder = 0; // twips
    int isPageView = 0; // zoom so that the page width fits the window
    int zoom = 3;       // step 0..7
    int portrait = 1;   // 0 landscape
    PrinterDefaults printer;

    // Zoom percent of each step.
    static int ZoomPercent(int step);
};

class CLKDoc : public CDocument {
    Q_OBJECT
public:
    static constexpr int ID_FILE_SEND_MAIL = 32980;

    explicit CLKDoc(QObject* parent = nullptr);
    ~CLKDoc() override;

    ViewSettingsRecord m_inputSettings;
    ViewSettingsRecord m_outputSettings;

    static void ReadViewSettings(ViewSettingsRecord& record, const QString& name);
    static void WriteViewSettings(const ViewSettingsRecord& record, const QString& name);

    ILKTextView* GetInputView() const;
    ILKTextView* GetOutputView() const;
    ILKTextView* GetActiveTextView() const;

    // Whether the frame may close (frame may be null).
    virtual bool CanCloseFrame(ILKFrame* frame);
    // Writes the target text to `path` for a mail. False, after the save's
    // error has been shown, when it could not be written.
    virtual bool OnSaveDocument(const QString& path);
    // Saves the target text into a temporary file and hands it to the mail
    // program. False when it could not be saved or handed over.
    bool OnFileSendMail();

    // The printer defaults of this machine (invalid when it has no printer).
    static PrinterDefaults GetPrinterDeviceDefaults();

private:
    // The private folder of the mail attachments, removed with the document.
    std::unique_ptr<QTemporaryDir> m_mailFolder;
};

// A small choice dialog with three radio buttons (141 preset, 142, 143); OK
// ends it with 3, 0 or 1 and stays open while none is selected.
class CChoiceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChoiceDlg(QWidget* parent = nullptr);
    int Result() const { return m_result; }
    void OnOK();

protected:
    bool event(QEvent* e) override;

private:
    int m_result = -1;
};

} // namespace lark
