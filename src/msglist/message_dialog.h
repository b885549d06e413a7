#pragma once
// The modeless list of translation messages of the middle and basic
// editions: a line per sentence with its message pictures, the selected
// line's messages and translation below, lines to delete, the sentence and
// its translation to find in the text views, and the list saved to and read
// from a message file.
#include "controls/dialog_resizable.h"
#include "msglist/msg_list.h"

#include <QPointer>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace lark {

class CMessageDialog : public CDialogResizable {
    Q_OBJECT
public:
    static constexpr int IDD = 162;
    // Controls and commands.
    static constexpr int IDC_LIST = 148;
    static constexpr int IDC_MESSAGE = 149;
    static constexpr int IDC_TRANSLATION = 147;
    static constexpr int IDC_MESSAGE_GROUP = 180;
    static constexpr int IDC_TRANSLATION_GROUP = 181;
    static constexpr int IDC_DELETE = 134;
    static constexpr int IDC_DELETE_ALL = 126;
    static constexpr int IDC_SHOW = 132;
    static constexpr int IDC_CLOSE = 2;
    static constexpr int IDC_HELP = 121;
    // Our own: the message file written and read from the dialog.
    static constexpr int IDC_SAVE = 1010;
    static constexpr int IDC_LOAD = 1011;
    static constexpr int ID_DETAILS_DEFAULT = 133;
    static constexpr int ID_HIDE = 137;
    // The string of a failed file access.
    static constexpr int kFileError = 61215;

    explicit CMessageDialog(int templateId = IDD, QWidget* parent = nullptr);
    ~CMessageDialog() override;

    CMsgList& List() { return m_list; }
    QPushButton* Button(int id) const;
    QString MessageText() const;
    QString TranslationText() const;
    // The button that Enter presses (0 when none).
    int DefaultButton() const;

    // Adds a line: the sentence up to its first line end, the translation
    // (null: none) on one line. With a translation the line is selected.
    // The line's index, or -1.
    int AddLine(qint32 flags, const QString& sentence, const QString* translation);
    void DeleteLine(int index);
    // Selects the first line after the second one (then from the top) whose
    // text begins with `text`, case ignored.
    bool SelectLine(const QString& text);
    void FocusShowButton();

    // The message file: 0, or kFileError when it cannot be written. The
    // previous file stays whole when writing fails.
    int WriteMessageFile(const QString& path);
    // Adds the file's lines to the list: 0; -1 when a line could not be
    // added; kFileError when the file cannot be read or is not a message
    // file, and then the list is left as it was.
    int ReadMessageFile(const QString& path);

    // The commands of the dialog.
    void RefreshDetails();
    // Finds the selected line's sentence in the frame's active (or source)
    // view and its translation in the other view; with `report`, says so
    // when the sentence is not there.
    void ShowSentence(bool report);
    void OnDelete();
    void OnDeleteAll();
    void OnHide();
    void OnHelp();
    // Save... and Load...: a message file chosen by the user is written, or
    // its lines are added to the list; a file error is told (IDS_FILE_ACCESS_ERROR).
    void OnSave();
    void OnLoad();
    // Asks for the message file to write (save) or read; empty: cancelled.
    // The program hands in ChooseWithFileDialog, the system's file dialog
    // (also what an empty function means); another front end its own.
    using FileChooser = std::function<QString(QWidget* owner, bool save, const QString& start)>;
    static void SetFileChooser(FileChooser chooser);
    static QString ChooseWithFileDialog(QWidget* owner, bool save, const QString& start);

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetDefaultButton(int id);

    CMsgList m_list;
    QPointer<QPushButton> m_delete, m_deleteAll, m_show, m_close, m_help, m_save, m_load;
    QString m_lastFile;
    QPointer<QLabel> m_message, m_translation;
    QPointer<QGroupBox> m_messageGroup, m_translationGroup;
};

} // namespace lark
