#pragma once
// The message and error-dialog functions every part of the program uses.
#include <QDialog>
#include <QString>

#include <deque>
#include <vector>

class QLabel;

namespace lark {

// A modal dialog with a message, OK and Help; help opens the context of its
// template id.
class CErrorDialog : public QDialog {
    Q_OBJECT
public:
    CErrorDialog(int templateId, QWidget* parent = nullptr);
    void SetMessage(const QString& text);
    QString Message() const { return m_message; }
    int TemplateId() const { return m_templateId; }
    int exec() override;

    // Longest message shown, in characters.
    static constexpr int kMaxMessage = 255;

protected:
    // Centres on the parent (on the screen without one) and puts the message
    // into item 109.
    virtual bool OnInitDialog();
    void OnHelp();
    bool event(QEvent* e) override;

private:
    int m_templateId;
    QString m_message;
    QLabel* m_text = nullptr;
    bool m_initialised = false;
};

// Message box from a string id with caption 61227 and the exclamation icon;
// nothing when the string does not exist.
void ShowErrorBox(QWidget* owner, int stringId);
// The same with the string as a pattern with one text placeholder.
void ShowErrorBox(QWidget* owner, int stringId, const QString& argument);

// The error dialog of a template, with an empty message or with a text.
int ShowErrorDlg(QWidget* parent, int templateId);
int ShowErrorDlg(QWidget* parent, int templateId, const QString& text);

// Test hook: while one exists, error dialogs are recorded instead of shown
// and answer IDOK.
struct RecordedErrorDialog {
    int templateId = 0;
    QString title;
    QString body;    // the template's own text
    QString message; // item 109
    QPoint topLeft;  // where OnInitDialog placed it
};

class ErrorDialogRecorder {
public:
    ErrorDialogRecorder();
    ~ErrorDialogRecorder();
    ErrorDialogRecorder(const ErrorDialogRecorder&) = delete;
    ErrorDialogRecorder& operator=(const ErrorDialogRecorder&) = delete;
    const std::vector<RecordedErrorDialog>& Dialogs() const { return m_dialogs; }

private:
    friend class CErrorDialog;
    std::vector<RecordedErrorDialog> m_dialogs;
};

} // namespace lark
