#pragma once
// Find and replace in the text views: one modeless dialog at a time (find
// only, or find and replace), a search over a plain copy of the control's
// text with match case and whole word, and replacing through the control's
// replace-selection so that the formatting around a hit stays.
#include "views/view_frame_services.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lark {

class TextControl;
class CFindReplaceDialog;

// Flags of the dialog's record.
constexpr quint32 FR_DOWN = 0x1;
constexpr quint32 FR_WHOLEWORD = 0x2;
constexpr quint32 FR_MATCHCASE = 0x4;
constexpr quint32 FR_FINDNEXT = 0x8;
constexpr quint32 FR_REPLACE = 0x10;
constexpr quint32 FR_REPLACEALL = 0x20;
constexpr quint32 FR_DIALOGTERM = 0x40;
constexpr quint32 FR_HIDEWHOLEWORD = 0x10000;

// What the dialog tells its owner with each button.
struct FindReplaceRecord {
    quint32 flags = FR_DOWN;
    QString findWhat;
    QString replaceWith;
};

// The program's one search state. Direction and match case survive from one
// dialog to the next; the texts do not.
struct FindReplaceState {
    int searchDown = 1;
    int matchCase = 0;
    int findOnly = 0;
    QPointer<CFindReplaceDialog> dialog;
};
FindReplaceState& TheFindReplaceState();

// What find and replace need of a text view. It must live as long as the
// dialogs it opens (the view's own object, or a child of it).
class FindReplaceView {
public:
    virtual ~FindReplaceView() = default;
    virtual TextControl* Control() = 0;
    virtual QWidget* Owner() = 0; // the view window: owns the dialog
    virtual QWidget* FindDialog() const = 0;
    virtual void SetFindDialog(QWidget* dialog) = 0;
    virtual ViewFrameServices& Frame() { return ViewFrameServices::None(); }
};

// The modeless find (or find and replace) dialog. Item ids are object
// names.
class CFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDC_FIND_TEXT = 1152;
    static constexpr int IDC_REPLACE_TEXT = 1153;
    static constexpr int IDC_WHOLE_WORD = 1040;
    static constexpr int IDC_MATCH_CASE = 1041;
    static constexpr int IDC_UP = 1056;
    static constexpr int IDC_DOWN = 1057;
    static constexpr int IDC_FIND_NEXT = 1;
    static constexpr int IDC_REPLACE_ONE = 1024;
    static constexpr int IDC_REPLACE_ALL = 1025;
    static constexpr int IDC_CANCEL = 2;

    CFindReplaceDialog(bool findOnly, quint32 flags, const QString& findWhat,
                       const QString& replaceWith, QWidget* owner);
    ~CFindReplaceDialog() override;

    bool IsFindOnly() const { return m_findOnly; }
    const FindReplaceRecord& Record() const { return m_fr; }
    // Receives every button's record (the owner's handler).
    std::function<void(CFindReplaceDialog*)> onMessage;

    // Sets the record from the items and tells the owner: FR_FINDNEXT,
    // FR_REPLACE, FR_REPLACEALL or FR_DIALOGTERM (then the dialog goes).
    void Send(quint32 command);
    QWidget* Item(int id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void UpdateButtons();

    bool m_findOnly;
    bool m_closing = false;
    FindReplaceRecord m_fr;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

// Opens the dialog of a view (find only or with replace). A dialog of the
// same kind is only brought up; one of the other kind is closed first. The
// find text is the selection up to its first line feed.
void ShowFindReplace(FindReplaceView& view, bool findOnly);
// A view's handler of its dialog's records: reports "Can't find string".
int OnFindReplace(FindReplaceView& view, CFindReplaceDialog* dialog);
// 1 success, 0 not found.
int OnFindReplaceMessage(CFindReplaceDialog* dialog, const FindReplaceRecord& record,
                         TextControl* control, FindReplaceView& view);

// The search steps. Each selects its hit; false when none.
bool FindNextInText(TextControl* control, const FindReplaceRecord& record);
bool FindPrevInText(TextControl* control, const FindReplaceRecord& record);
// With an explicit direction and flags.
bool FindInText(TextControl* control, const QString& text, quint32 flags, bool down);
bool ReplaceInText(TextControl* control, const FindReplaceRecord& record);
// 1 when at least one replacement was made, or when the dialog was closed
// before the first search; else 0.
int ReplaceAllInText(TextControl* control, const FindReplaceRecord& record);

// A letter or digit of ASCII, or one of the German and French letters
// "äöüßÄÖÜéèêàâôûÉÈÊÀÂÔÛ"; never character 0.
bool IsWordCharacter(QChar c);

// The control's selection as plain text, at most size - 1 characters, cut
// at its first line feed when asked; false for size 0 or no selection.
bool GetSelectedText(TextControl* control, QString& buffer, int size, bool cutAtLineFeed);
// Every CR and LF becomes a blank; returns the position of the first line
// break (one at position 0 does not count), or the length when none.
int ReplaceLineBreaksWithBlanks(QString& text);

// A dialog with its own find and replace texts (100 characters each), down
// and match case set, whole word hidden; the replace text is preset from
// the find text when empty.
CFindReplaceDialog* ShowFindReplaceDialog(QWidget* owner, bool findOnly, const QString& findWhat,
                                          const QString& replaceWith);

} // namespace lark
