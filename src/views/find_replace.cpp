/*
 * Finds and replaces text in a text control on behalf of a modeless dialog. A button press packs
 * the dialog's choices into a record and calls back into the view's handler, which remembers the
 * options and passes the record on to the search or replace step. The selection carries the
 * progress: a search starts from it and makes its hit the new selection, so the next step goes on
 * from there. One state object is shared by the views, and a pointer to the dialog in action,
 * cleared when that dialog closes, is what stops a running replace-all.
 */
#include "views/find_replace.h"

#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lark {
namespace {

constexpr int kStrCantFind = 61243;
constexpr int kStrCaption = 61227;
constexpr int kSelectedTextChars = 2048; // the frame's scratch buffer
// ShowFindReplaceDialog passes on one character less than this, so at most 99 of each text.
constexpr int kDialogTextChars = 100;
constexpr quint32 kModeReplaceAll = 2;
constexpr quint32 kModeWordBit = 0x4000;

// The dialog whose record is being carried out. Closing it clears this,
// which ends a running replace-all and fails every further search step.
QPointer<CFindReplaceDialog>& activeDialog() {
    // A QPointer, so a dialog that is destroyed without a closing message also reads as gone.
    static QPointer<CFindReplaceDialog> d;
    return d;
}
// Set while a dialog's record is carried out: only then does a cleared
// active dialog stop the search.
bool& dialogSearch() {
    static bool on = false;
    return on;
}

// True only when a run that began from a dialog has lost it. Searches called directly have no
// dialog and must not count as cancelled.
bool Cancelled() {
    return dialogSearch() && !activeDialog();
}

QString Caption() {
    const QString c = ResString(kStrCaption);
    return c.isEmpty() ? QStringLiteral("Larkspire") : c;
}

// The dialog's texts in the string tables.
constexpr int kStrFindTitle = 64405;
constexpr int kStrReplaceTitle = 64406;
constexpr int kStrFindWhat = 64407;
constexpr int kStrReplaceWith = 64408;
constexpr int kStrWholeWord = 64409;
constexpr int kStrMatchCase = 64410;
constexpr int kStrDirection = 64411;
constexpr int kStrUp = 64412;
constexpr int kStrDown = 64413;
constexpr int kStrFindNext = 64414;
constexpr int kStrReplace = 64415;
constexpr int kStrReplaceAll = 64416;
constexpr int kStrCancel = 64417;

QChar Upper(QChar c) {
    return c.toUpper();
}

// Whether `find` stands at `pos` of `text` under the record's rules.
bool MatchAt(const QString& text, qsizetype pos, const QString& find, bool matchCase,
             bool wholeWord) {
    // At position 0 there is no character before, so the text's start counts as a word boundary.
    if (wholeWord && pos > 0 && IsWordCharacter(text[pos - 1]))
        return false;
    // Must come before the loop, which indexes `text` unchecked: for "at" at position 2 of "cat",
    // 2 + 2 > 3 fails here.
    if (pos + find.size() > text.size())
        return false;
    for (qsizetype i = 0; i < find.size(); ++i) {
        const QChar a = text[pos + i];
        const QChar b = find[i];
        // Characters are compared one by one, so ignoring case never matches texts of different
        // length, such as "ß" and "SS".
        if (matchCase ? a != b : Upper(a) != Upper(b))
            return false;
    }
    const qsizetype end = pos + find.size();
    return !(wholeWord && end < text.size() && IsWordCharacter(text[end]));
}

// Selects the hit and returns true. On a miss or a cancel the selection stays as it was, and the
// search does not wrap around at the ends of the text.
bool Search(TextControl* control, const QString& find, quint32 flags, bool down) {
    if (!control || find.isEmpty())
        return false;
    const bool matchCase = flags & FR_MATCHCASE;
    const bool wholeWord = flags & FR_WHOLEWORD;
    // Read afresh for each search, since a replacement in between shifts the positions behind it.
    const QString text = control->PlainText();
    const Selection sel = control->GetSelection();
    const int lo = std::min(sel.first, sel.second);
    const int hi = std::max(sel.first, sel.second);
    // Down from the selection's end, or up from just before its start.
    const qsizetype step = down ? 1 : -1;
    // In "abcabc" with 0 to 3 selected, a search down starts at 3 and hits the second "abc". With
    // 3 to 6 selected, a search up tries 2, 1 and 0. A hit upwards must start before the selection
    // but may reach into it. In an empty text the upward start is -1 and the loop does not run.
    for (qsizetype pos = down ? std::max(hi, 0) : std::min<qsizetype>(lo, text.size()) - 1;
         pos >= 0 && pos < text.size(); pos += step) {
        if (Cancelled())
            return false;
        if (MatchAt(text, pos, find, matchCase, wholeWord)) {
            // The start goes first: ReplaceInText compares the selection with a pair in that
            // order.
            control->SetSelection({int(pos), int(pos + find.size())});
            return true;
        }
    }
    return false;
}

} // namespace

FindReplaceState& TheFindReplaceState() {
    // One object for the whole program, so the open dialog and its options are common to the
    // views.
    static FindReplaceState state;
    return state;
}

bool IsWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u == 0)
        return false;
    if (u < 128)
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    // Beyond ASCII only these letters belong to words; other characters, the underscore included,
    // are boundaries. A whole-word search for "foo" therefore hits in "foo_bar".
    static const QString extra = QStringLiteral(
        "\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00e9\u00e8\u00ea\u00e0\u00e2\u00f4\u00fb"
        "\u00c9\u00c8\u00ca\u00c0\u00c2\u00d4\u00db");
    return extra.contains(c);
}

// ---------------------------------------------------------------------------
// the dialog

CFindReplaceDialog::CFindReplaceDialog(bool findOnly, quint32 flags, const QString& findWhat,
                                       const QString& replaceWith, QWidget* owner)
    : QDialog(owner), m_findOnly(findOnly) {
    setObjectName(findOnly ? QStringLiteral("FindDialog") : QStringLiteral("ReplaceDialog"));
    setWindowTitle(ResString(findOnly ? kStrFindTitle : kStrReplaceTitle));
    setModal(false);
    m_fr.flags = flags;
    m_fr.findWhat = findWhat;
    m_fr.replaceWith = replaceWith;

    auto* grid = new QGridLayout;
    auto* findLabel = new QLabel(ResString(kStrFindWhat), this);
    m_find = new QLineEdit(findWhat, this);
    // The number as object name is what Item() looks controls up by, so each control that Item()
    // is asked for needs one.
    m_find->setObjectName(QString::number(IDC_FIND_TEXT));
    findLabel->setBuddy(m_find);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    if (!findOnly) {
        auto* replaceLabel = new QLabel(ResString(kStrReplaceWith), this);
        m_replace = new QLineEdit(replaceWith, this);
        m_replace->setObjectName(QString::number(IDC_REPLACE_TEXT));
        replaceLabel->setBuddy(m_replace);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(m_replace, 1, 1);
    }
    m_wholeWord = new QCheckBox(ResString(kStrWholeWord), this);
    m_wholeWord->setObjectName(QString::number(IDC_WHOLE_WORD));
    m_wholeWord->setChecked(flags & FR_WHOLEWORD);
    // Send still reads the hidden box, so a whole-word flag passed in with FR_HIDEWHOLEWORD stays
    // in force.
    m_wholeWord->setVisible(!(flags & FR_HIDEWHOLEWORD));
    m_matchCase = new QCheckBox(ResString(kStrMatchCase), this);
    m_matchCase->setObjectName(QString::number(IDC_MATCH_CASE));
    m_matchCase->setChecked(flags & FR_MATCHCASE);
    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    // The direction buttons exist only in the find dialog, the replace field and buttons only in
    // the other; Send and UpdateButtons test the pointers to tell which one they serve.
    if (findOnly) {
        auto* box = new QGroupBox(ResString(kStrDirection), this);
        m_up = new QRadioButton(ResString(kStrUp), box);
        m_up->setObjectName(QString::number(IDC_UP));
        m_down = new QRadioButton(ResString(kStrDown), box);
        m_down->setObjectName(QString::number(IDC_DOWN));
        (flags & FR_DOWN ? m_down : m_up)->setChecked(true);
        auto* dir = new QHBoxLayout(box);
        dir->addWidget(m_up);
        dir->addWidget(m_down);
        lower->addWidget(box);
    }
    grid->addLayout(lower, 2, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(ResString(kStrFindNext), this);
    m_findNext->setObjectName(QString::number(IDC_FIND_NEXT));
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, [this] { Send(FR_FINDNEXT); });
    if (!findOnly) {
        m_replaceOne = new QPushButton(ResString(kStrReplace), this);
        m_replaceOne->setObjectName(QString::number(IDC_REPLACE_ONE));
        m_replaceAll = new QPushButton(ResString(kStrReplaceAll), this);
        m_replaceAll->setObjectName(QString::number(IDC_REPLACE_ALL));
        buttons->addWidget(m_replaceOne);
        buttons->addWidget(m_replaceAll);
        connect(m_replaceOne, &QPushButton::clicked, this, [this] { Send(FR_REPLACE); });
        connect(m_replaceAll, &QPushButton::clicked, this, [this] { Send(FR_REPLACEALL); });
    }
    auto* cancel = new QPushButton(ResString(kStrCancel), this);
    cancel->setObjectName(QString::number(IDC_CANCEL));
    connect(cancel, &QPushButton::clicked, this, &CFindReplaceDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    connect(m_find, &QLineEdit::textChanged, this, &CFindReplaceDialog::UpdateButtons);
    // Sets the first state of the buttons, so it has to follow their creation.
    UpdateButtons();
}

CFindReplaceDialog::~CFindReplaceDialog() {
    // The QPointer would clear itself only later, in the base class destructor; clearing it here
    // ends a run before the dialog is taken apart.
    if (activeDialog() == this)
        activeDialog() = nullptr;
}

// Null when this kind of dialog lacks the control, such as the replace field in a find dialog.
QWidget* CFindReplaceDialog::Item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CFindReplaceDialog::UpdateButtons() {
    // nothing to search for: nothing to press
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    if (m_replaceOne) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}

void CFindReplaceDialog::Send(quint32 command) {
    // The closing message goes out once, and no command follows it.
    if (m_closing)
        return;
    // Drops the previous command and choices so that the record carries exactly one command. Other
    // bits, such as FR_HIDEWHOLEWORD, are kept.
    quint32 flags = m_fr.flags & ~(FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE | FR_FINDNEXT |
                                   FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM);
    if (!m_down || m_down->isChecked())
        flags |= FR_DOWN; // the replace dialog always searches down
    if (m_wholeWord->isChecked())
        flags |= FR_WHOLEWORD;
    if (m_matchCase->isChecked())
        flags |= FR_MATCHCASE;
    m_fr.flags = flags | command;
    m_fr.findWhat = m_find->text();
    m_fr.replaceWith = m_replace ? m_replace->text() : QString();
    // The handler may run a replace-all or a message box, during which this dialog can be
    // destroyed; no member may be touched afterwards unless `self` still holds.
    QPointer<CFindReplaceDialog> self(this);
    // Set before the handler runs, so that a close from inside it does not send a second closing
    // message.
    if (command == FR_DIALOGTERM)
        m_closing = true;
    if (onMessage)
        onMessage(this);
    if (self && command == FR_DIALOGTERM) {
        hide();
        // Deferred because a button's click or an outer Send of this same dialog may still be on
        // the call stack.
        deleteLater();
    }
}

void CFindReplaceDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    Send(FR_DIALOGTERM);
}

// Takes the place of QDialog's own reject, so Cancel and Escape go the same way as closing the
// window: the view hears of it first, then the dialog hides and is deleted.
void CFindReplaceDialog::reject() {
    Send(FR_DIALOGTERM);
}

// ---------------------------------------------------------------------------
// the views' handlers

void ShowFindReplace(FindReplaceView& view, bool findOnly) {
    FindReplaceState& state = TheFindReplaceState();
    if (state.dialog) {
        // A dialog of the wanted kind is only brought forward, with its texts untouched; the other
        // kind is closed and a new one built.
        if ((state.findOnly != 0) == findOnly) {
            state.dialog->show();
            state.dialog->raise();
            state.dialog->activateWindow();
            return;
        }
        // Sends the closing message at once, so the old dialog's options are in `state` before the
        // flags are read below. A replace dialog leaves the direction at down.
        state.dialog->close();
        state.dialog = nullptr;
    }
    QString find;
    // The first line of the selection becomes the find text; without a selection `find` stays
    // empty and the buttons start disabled.
    GetSelectedText(view.Control(), find, kSelectedTextChars, true);
    quint32 flags = 0;
    if (state.searchDown)
        flags |= FR_DOWN;
    if (state.matchCase)
        flags |= FR_MATCHCASE;
    auto* dialog = new CFindReplaceDialog(findOnly, flags, find, QString(), view.Owner());
    QPointer<QWidget> owner(view.Owner());
    FindReplaceView* v = &view;
    // The view is held as a plain pointer and used only while its owner widget lives, so a view
    // must not be destroyed before that widget.
    dialog->onMessage = [v, owner](CFindReplaceDialog* d) {
        if (owner)
            OnFindReplace(*v, d);
    };
    state.dialog = dialog;
    state.findOnly = findOnly ? 1 : 0;
    view.SetFindDialog(dialog);
    dialog->show();
}

int OnFindReplace(FindReplaceView& view, CFindReplaceDialog* dialog) {
    TextControl* control = view.Control();
    if (!control || !dialog)
        return 0;
    FindReplaceState& state = TheFindReplaceState();
    // A copy of its own, since the dialog may change or be destroyed while the command runs.
    const FindReplaceRecord record = dialog->Record();
    state.matchCase = record.flags & FR_MATCHCASE ? 1 : 0;
    state.searchDown = record.flags & FR_DOWN ? 1 : 0;
    if (record.flags & FR_DIALOGTERM) {
        // Both places are cleared only if they still name this dialog, so a late close cannot drop
        // a newer one.
        if (state.dialog == dialog)
            state.dialog = nullptr;
        if (view.FindDialog() == dialog)
            view.SetFindDialog(nullptr);
        // also ends a replace-all that is running under this dialog
        OnFindReplaceMessage(dialog, record, control, view);
        return 0;
    }
    QPointer<CFindReplaceDialog> alive(dialog);
    QPointer<QWidget> owner(view.Owner());
    const int found = OnFindReplaceMessage(dialog, record, control, view);
    if (!owner)
        return 0; // the view went while a replace-all pumped events
    // Replacing the last occurrence with Replace also leads here, because ReplaceInText then finds
    // no further one.
    if (!found)
        MessageBox(ResString(kStrCantFind), Caption(), MB_ICONINFORMATION,
                   alive ? static_cast<QWidget*>(alive.data()) : owner.data());
    if (alive) {
        alive->activateWindow();
        alive->setFocus();
    }
    return 0;
}

// Carries out one command and returns nonzero when there is nothing to report; 0 makes the caller
// show the "not found" message.
int OnFindReplaceMessage(CFindReplaceDialog* dialog, const FindReplaceRecord& record,
                         TextControl* control, FindReplaceView& view) {
    if (record.flags & FR_DIALOGTERM) {
        if (activeDialog() == dialog)
            activeDialog() = nullptr;
        return 1;
    }
    activeDialog() = dialog;
    // Events pumped by a replace-all can bring in a second command. Only the outermost call resets
    // the flag, or the rest of the outer run could no longer be cancelled.
    const bool outer = !dialogSearch();
    dialogSearch() = true;
    QPointer<QWidget> owner(view.Owner());
    int result = 0;
    if (record.flags & FR_FINDNEXT) {
        result = record.flags & FR_DOWN ? FindNextInText(control, record)
                                        : FindPrevInText(control, record);
    } else if (record.flags & FR_REPLACE) {
        result = ReplaceInText(control, record);
    } else if (record.flags & FR_REPLACEALL) {
        // The run pumps events: the frame's commands are blocked by its
        // busy flags meanwhile, not only the view, so nothing else changes
        // or closes the text under it.
        ViewFrameServices* frame = &view.Frame();
        // a frame that is a window may go while events are pumped
        QObject* frameObject = dynamic_cast<QObject*>(frame);
        QPointer<QObject> frameAlive(frameObject);
        int busy = 0, busyChange = 0;
        // The old values are put back after the run instead of zeros, so a busy state set by
        // someone else survives.
        frame->GetBusyFlags(busy, busyChange);
        frame->SetBusyFlags(1, 1);
        if (owner)
            owner->setEnabled(false);
        result = ReplaceAllInText(control, record);
        if (owner)
            owner->setEnabled(true);
        // A frame that is no QObject cannot be watched, so its flags are restored without a check.
        if (!frameObject || frameAlive)
            frame->SetBusyFlags(busy, busyChange);
    }
    if (outer)
        dialogSearch() = false;
    return result;
}

// ---------------------------------------------------------------------------
// searching and replacing

bool FindNextInText(TextControl* control, const FindReplaceRecord& record) {
    // The direction is fixed by the call; FR_DOWN in the record is not looked at.
    return Search(control, record.findWhat, record.flags, true);
}

bool FindPrevInText(TextControl* control, const FindReplaceRecord& record) {
    return Search(control, record.findWhat, record.flags, false);
}

bool FindInText(TextControl* control, const QString& text, quint32 flags, bool down) {
    return Search(control, text, flags, down);
}

// Replaces the selection only if it is itself a hit, then selects the next one; otherwise it just
// moves to the next hit. In "cat dog cat" with the first "cat" selected, replacing by "cow"
// changes it and selects 8 to 11. With only a caret at 0, the first press selects 0 to 3 and
// changes nothing.
bool ReplaceInText(TextControl* control, const FindReplaceRecord& record) {
    if (!control)
        return false;
    const Selection sel = control->GetSelection();
    const Selection former{std::min(sel.first, sel.second), std::max(sel.first, sel.second)};
    // Collapsing to the start lets the search find the selected text again, which tests it under
    // the record's case and word rules.
    control->SetSelection({former.first, former.first});
    bool found = FindNextInText(control, record);
    if (!found) {
        control->SetSelection(former);
        return false;
    }
    if (control->GetSelection() == former) {
        control->ReplaceSelection(record.replaceWith);
        found = FindNextInText(control, record);
    }
    return found;
}

// Works through the whole text from the top, whatever was selected. Returns 1 when at least one
// place was replaced, even if the run was then cancelled, and 0 when a search found nothing.
int ReplaceAllInText(TextControl* control, const FindReplaceRecord& record) {
    if (!control)
        return 0;
    QPointer<TextControl> alive(control);
    QPointer<CFindReplaceDialog> dialog = activeDialog();
    using Dlg = CFindReplaceDialog;
    // Cancel is not in this list: it has to stay usable to stop the run.
    static constexpr int kItems[] = {Dlg::IDC_FIND_NEXT,    Dlg::IDC_FIND_TEXT,
                                     Dlg::IDC_REPLACE_TEXT, Dlg::IDC_MATCH_CASE,
                                     Dlg::IDC_REPLACE_ONE,  Dlg::IDC_REPLACE_ALL};
    if (dialog)
        for (int id : kItems)
            if (QWidget* w = dialog->Item(id))
                w->setEnabled(false);
    control->SetSelection({0, 0});
    const bool switchMode = control->ModeWord() & kModeWordBit;
    if (switchMode)
        control->SetModeWord(kModeReplaceAll);
    int count = 0;
    bool searched = false;
    bool nothingMore = false;
    // With no dialog behind the call, the run goes to the end of the text.
    const bool byDialog = dialogSearch() && dialog;
    // Both are checked on each round because the events pumped below can destroy the control or
    // close the dialog.
    while (alive && (!byDialog || activeDialog())) {
        searched = true;
        if (!FindNextInText(control, record)) {
            nothingMore = !Cancelled();
            break;
        }
        // The selection must end at or behind the inserted text afterwards; otherwise replacing
        // "a" by "aa" would keep finding its own result.
        control->ReplaceSelection(record.replaceWith);
        ++count;
        // Lets a press on Cancel arrive between two replacements. Calls without a dialog pump
        // nothing.
        if (byDialog)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Undoes the switch made above, also after a cancel, as long as the control is still there.
    if (alive && switchMode)
        control->SetModeWord(kModeWordBit);
    // Only a run that reached the end of the text unlocks the dialog; after a cancel it is closing
    // anyway.
    if (nothingMore && dialog && activeDialog() == dialog) {
        for (int id : kItems)
            if (QWidget* w = dialog->Item(id))
                w->setEnabled(true);
        // Find Next and the replace buttons follow the find text again
        dialog->Item(Dlg::IDC_FIND_TEXT)->setFocus();
    }
    if (count > 0)
        return 1;
    return searched ? 0 : 1;
}

// ---------------------------------------------------------------------------
// selection text

bool GetSelectedText(TextControl* control, QString& buffer, int size, bool cutAtLineFeed) {
    buffer.clear();
    if (!control || size <= 0)
        return false;
    const Selection sel = control->GetSelection();
    const int lo = std::min(sel.first, sel.second);
    const int hi = std::max(sel.first, sel.second);
    if (lo == hi)
        return false;
    buffer = control->TextRange(lo, std::min(hi - lo, size - 1));
    if (cutAtLineFeed) {
        const qsizetype lf = buffer.indexOf(QLatin1Char('\n'));
        if (lf >= 0)
            buffer.truncate(lf);
    }
    return true;
}

// Returns the position of the first break after index 0, or the length if there is none.
// "ab\r\ncd" becomes "ab", two blanks and "cd" and gives 2; "\nab" becomes " ab" and gives 3, as a
// break at the very start is replaced but not reported.
int ReplaceLineBreaksWithBlanks(QString& text) {
    int first = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
            text[i] = QLatin1Char(' ');
            if (first < 0 && i > 0)
                first = int(i);
        }
    }
    return first < 0 ? int(text.size()) : first;
}

// Opens a dialog outside the shared state. The caller has to set `onMessage` to receive its
// commands and must not use the pointer after the dialog closes, since it deletes itself.
CFindReplaceDialog* ShowFindReplaceDialog(QWidget* owner, bool findOnly, const QString& findWhat,
                                          const QString& replaceWith) {
    const QString find = findWhat.left(kDialogTextChars - 1);
    QString replace = replaceWith.left(kDialogTextChars - 1);
    // An empty replacement is preset with the find text, already shortened.
    if (replace.isEmpty())
        replace = find;
    auto* dialog = new CFindReplaceDialog(findOnly, FR_DOWN | FR_MATCHCASE | FR_HIDEWHOLEWORD, find,
                                          replace, owner);
    dialog->show();
    return dialog;
}

} // namespace lark
