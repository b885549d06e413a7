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
    // Runs through the program's dialog runner: IDOK or IDCANCEL.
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

// Error-dialog templates with a fixed text: the graphics library or the RTF
// filter could not be loaded.
inline constexpr int IDD_ERROR_NO_GRAPHICS_LIBRARY = 154;
inline constexpr int IDD_ERROR_NO_RTF_FILTER = 155;

// The error dialog of a template, with an empty message or with a text.
int ShowErrorDlg(QWidget* parent, int templateId);
int ShowErrorDlg(QWidget* parent, int templateId, const QString& text);

} // namespace lark
