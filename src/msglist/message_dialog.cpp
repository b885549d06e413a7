/*
 * Shows a modeless list of sentences with their translations and message flags, and finds the
 * selected sentence again in the parent frame's text views. A list item's text holds sentence and
 * translation joined by a separator, and its item data holds the flags; AddLine builds both, and
 * SplitLine takes the text apart for the details and the search. RefreshDetails follows the
 * selection and makes Show the default button, so code that wants another default must set it
 * afterwards. Saving writes the items as text lines, and loading appends parsed lines through
 * AddLine to those already listed.
 */
#include "msglist/message_dialog.h"
#include "msglist/message_file.h"

#include "app/frame_iface.h"
#include "app/text_view_iface.h"
#include "platform/atomic_write.h"
#include "platform/doc_view.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "views/find_replace.h"
#include "views/lk_view.h"

#include <algorithm>

#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lark {

namespace {

// The separator between a line's text and its flags in the message file.
const QString kFileSeparator = QStringLiteral("\t \t");

// The dialog's texts stand in the string tables.
struct DialogTexts {
    int title = 64073;
    int sentence = 64074;
    int message = 64075;
    int translation = 64076;
    int remove = 64077;
    int removeAll = 64078;
    int show = 64079;
    int close = 64080;
    int help = 64081;
    int save = 64097;
    int load = 64098;
    int filter = 64099;
};

const DialogTexts& Texts() {
    static const DialogTexts texts;
    return texts;
}

QString Text(int id) {
    return ResString(id);
}

bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Replaces character by character, so the length stays the same and a CR LF pair becomes two
// blanks.
void ReplaceLineEnds(QString& text) {
    for (QChar& c : text)
        if (IsLineEnd(c))
            c = u' ';
}

// Splits a line's text into its sentence and translation at the first run
// of eight TABs; false when the text has none.
bool SplitLine(const QString& text, QString* sentence, QString* translation) {
    // Only the first separator cuts; a later one stays in the translation.
    const qsizetype cut = text.indexOf(MessageSeparator());
    if (cut < 0) {
        *sentence = text;
        translation->clear();
        return false;
    }
    *sentence = text.left(cut);
    *translation = text.mid(cut + MessageSeparator().size());
    return true;
}

// Gives null for a view of another kind; callers must test the result.
CLKView* AsLKView(CView* view) {
    return dynamic_cast<CLKView*>(view);
}

CLKView* AsLKView(ILKTextView* view) {
    return view ? AsLKView(view->AsView()) : nullptr;
}

// Selects `text` in the view: kept when the selection holds it already,
// else searched down from the selection with case and then without, and at
// last from the top of the text. False when it is not there.
bool FindInView(CLKView* view, const QString& text) {
    TextControl* control = view ? view->Control() : nullptr;
    if (!control || text.isEmpty())
        return false;
    QString selected;
    if (GetSelectedText(control, selected, int(text.size()) + 2, false) && selected == text)
        return true;
    // The pass with case goes first over the rest of the text, so an exact match further down wins
    // over a nearer one that differs in case.
    if (FindInText(control, text, FR_DOWN | FR_MATCHCASE, true) ||
        FindInText(control, text, FR_DOWN, true))
        return true;
    // A sentence above the caret is found too.
    const Selection former = control->GetSelection();
    // The searches start from the selection, so it moves to the top for this second round. If that
    // fails too, the former selection is put back.
    control->SetSelection({0, 0});
    if (FindInText(control, text, FR_DOWN | FR_MATCHCASE, true) ||
        FindInText(control, text, FR_DOWN, true))
        return true;
    control->SetSelection(former);
    return false;
}

} // namespace

CMessageDialog::CMessageDialog(int templateId, QWidget* parent)
    : CDialogResizable(templateId, parent), m_list(this) {
    const DialogTexts& t = Texts();
    setWindowTitle(Text(t.title));
    setModal(false);
    resize(560, 400);
    auto* label = new QLabel(Text(t.sentence), this);
    label->setGeometry(8, 4, 200, 18);
    label->setBuddy(&m_list);
    m_list.setObjectName(QString::number(IDC_LIST));
    m_list.setGeometry(8, 24, 440, 232);
    auto makeButton = [this](int id, int text, int y) {
        auto* b = new QPushButton(Text(text), this);
        b->setObjectName(QString::number(id));
        // As wide as its text needs, at least the template's 92 pixels,
        // right-aligned with the others.
        const int width = std::max(92, b->sizeHint().width());
        // The right edge stays at 552, 8 pixels inside the dialog's initial width of 560: a button
        // 92 wide starts at 460, one 100 wide at 452.
        b->setGeometry(552 - width, y, width, 26);
        // An auto-default button becomes the default when it gets the focus, which would override
        // the choice made in SetDefaultButton.
        b->setAutoDefault(false);
        return b;
    };
    m_delete = makeButton(IDC_DELETE, t.remove, 24);
    m_deleteAll = makeButton(IDC_DELETE_ALL, t.removeAll, 104);
    m_show = makeButton(IDC_SHOW, t.show, 188);
    m_close = makeButton(IDC_CLOSE, t.close, 272);
    m_help = makeButton(IDC_HELP, t.help, 364);
    m_save = makeButton(IDC_SAVE, t.save, 146);
    m_load = makeButton(IDC_LOAD, t.load, 230);
    m_messageGroup = new QGroupBox(Text(t.message), this);
    m_messageGroup->setObjectName(QString::number(IDC_MESSAGE_GROUP));
    m_messageGroup->setGeometry(8, 262, 444, 86);
    m_message = new QLabel(this);
    m_message->setObjectName(QString::number(IDC_MESSAGE));
    m_message->setGeometry(16, 282, 428, 60);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_translationGroup = new QGroupBox(Text(t.translation), this);
    m_translationGroup->setObjectName(QString::number(IDC_TRANSLATION_GROUP));
    m_translationGroup->setGeometry(8, 352, 444, 44);
    m_translation = new QLabel(this);
    m_translation->setObjectName(QString::number(IDC_TRANSLATION));
    m_translation->setGeometry(16, 370, 428, 22);
    m_translation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_translation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The labels are siblings of the group boxes, not their children, so they are raised to lie
    // above the frames.
    m_message->raise();
    m_translation->raise();

    // Current row and selection can change independently in a Qt list, so the details listen to
    // both signals. One user action may therefore refresh them twice, which does no more than set
    // the same texts again.
    connect(&m_list, &QListWidget::currentRowChanged, this, [this] { RefreshDetails(); });
    connect(&m_list, &QListWidget::itemSelectionChanged, this, [this] { RefreshDetails(); });
    connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] { ShowSentence(true); });
    connect(m_show, &QPushButton::clicked, this, [this] { ShowSentence(true); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoad(); });
    EnsureInitialised();
}

CMessageDialog::~CMessageDialog() = default;

bool CMessageDialog::OnInitDialog() {
    CDialogResizable::OnInitDialog();
    AddControl(IDC_LIST, 1, 5, 93, 65);
    AddControl(IDC_DELETE, 99, 5);
    AddControl(IDC_DELETE_ALL, 99, 27);
    AddControl(IDC_SHOW, 99, 50);
    AddControl(IDC_CLOSE, 99, 73);
    AddControl(IDC_HELP, 99, 95);
    AddControl(IDC_SAVE, 99, 38);
    AddControl(IDC_LOAD, 99, 61);
    AddControl(IDC_MESSAGE, 1, 67, 92, 86);
    AddControl(IDC_TRANSLATION, 1, 90, 92, 98);
    AddControl(IDC_MESSAGE_GROUP, 1, 66, 93, 87);
    AddControl(IDC_TRANSLATION_GROUP, 1, 89, 93, 99);
    m_list.SetCurSel(0);
    m_list.SetTabStopDialogUnits(128);
    return true;
}

QPushButton* CMessageDialog::Button(int id) const {
    switch (id) {
    case IDC_DELETE:
        return m_delete;
    case IDC_DELETE_ALL:
        return m_deleteAll;
    case IDC_SHOW:
        return m_show;
    case IDC_CLOSE:
        return m_close;
    case IDC_HELP:
        return m_help;
    case IDC_SAVE:
        return m_save;
    case IDC_LOAD:
        return m_load;
    default:
        return nullptr;
    }
}

QString CMessageDialog::MessageText() const {
    return m_message ? m_message->text() : QString();
}

QString CMessageDialog::TranslationText() const {
    return m_translation ? m_translation->text() : QString();
}

// Save and Load are not asked, so 0 means that none of these five is the default.
int CMessageDialog::DefaultButton() const {
    for (int id : {IDC_DELETE, IDC_DELETE_ALL, IDC_SHOW, IDC_CLOSE, IDC_HELP})
        if (QPushButton* b = Button(id); b && b->isDefault())
            return id;
    return 0;
}

void CMessageDialog::SetDefaultButton(int id) {
    // The template has no control 133 or 137: the details make Show the
    // default, hiding takes the Close button.
    if (id == ID_DETAILS_DEFAULT)
        id = IDC_SHOW;
    else if (id == ID_HIDE)
        id = IDC_CLOSE;
    // Each button is set or cleared in turn, so at most one of the five stays the default. An id
    // outside this list, such as Save or Load, leaves them all cleared.
    for (int each : {IDC_DELETE, IDC_DELETE_ALL, IDC_SHOW, IDC_CLOSE, IDC_HELP})
        if (QPushButton* b = Button(each))
            b->setDefault(each == id);
}

void CMessageDialog::showEvent(QShowEvent* event) {
    CDialogResizable::showEvent(event);
    RefreshDetails();
}

void CMessageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelp();
        // An accepted key event does not travel on to the parent widget.
        event->accept();
        return;
    }
    CDialogResizable::keyPressEvent(event);
}

void CMessageDialog::RefreshDetails() {
    const int index = m_list.GetCurSel();
    // Without a selection only the two texts are cleared; the Show button and the default button
    // stay as they were.
    if (index < 0) {
        m_translation->clear();
        m_message->clear();
        return;
    }
    QString sentence, translation;
    const QString text = m_list.GetText(index);
    // Text without a separator is shown whole. AddLine appends a separator even when there is no
    // translation, so such a line shows an empty translation instead.
    m_translation->setText(SplitLine(text, &sentence, &translation) ? translation : text);
    m_show->setEnabled(true);
    SetDefaultButton(ID_DETAILS_DEFAULT);
    const qint32 flags = m_list.GetItemData(index);
    QStringList parts;
    auto add = [&parts, flags](qint32 mask, int id) {
        // One common bit is enough, so a mask may cover several flags and still add its text once.
        if (flags & mask)
            parts << ResString(id);
    };
    add(msgflag::kAnyError, IDS_MSG_TRANSLATION_ERROR);
    add(msgflag::kTimeout, IDS_MSG_TIMEOUT);
    add(msgflag::kFromArchive, IDS_MSG_FROM_ARCHIVE);
    add(msgflag::kStopped, IDS_MSG_STOPPED);
    add(msgflag::kTooLong, IDS_MSG_TOO_LONG);
    add(msgflag::kUnknownWords, IDS_MSG_NOT_IN_DICTIONARY);
    add(msgflag::kCompounds, IDS_MSG_COMPOUNDS);
    add(msgflag::kNotForDirection, IDS_MSG_NOT_FOR_DIRECTION);
    // At most one of the two grades is named; when both bits are set, kSeriousError decides.
    if (flags & msgflag::kSeriousError)
        parts << ResString(IDS_MSG_SERIOUS_ERROR);
    else if (flags & msgflag::kVerySeriousError)
        parts << ResString(IDS_MSG_VERY_SERIOUS_ERROR);
    m_message->setText(parts.join(QStringLiteral(" / ")));
}

// Adds a line and returns its index, or -1 when the list refuses it. Sentence and translation are
// treated differently: the sentence is cut at its first inner line end, the translation keeps
// everything with line ends turned into blanks. "\r\n One.\r\nTwo." becomes "One.", while the
// translation "Un.\r\nDeux.\r\n" becomes "Un.  Deux." with two blanks.
int CMessageDialog::AddLine(qint32 flags, const QString& sentence, const QString* translation) {
    auto isBlankOrLineEnd = [](QChar c) { return c == u' ' || IsLineEnd(c); };
    QString s = sentence;
    qsizetype b = 0;
    while (b < s.size() && isBlankOrLineEnd(s[b]))
        ++b;
    // Leading line ends must go before the cut below, or a sentence that begins with one would end
    // up empty.
    s.remove(0, b);
    for (qsizetype i = 0; i < s.size(); ++i)
        if (IsLineEnd(s[i])) {
            s.truncate(i);
            break;
        }
    while (!s.isEmpty() && isBlankOrLineEnd(s.back()))
        s.chop(1);
    QString t;
    if (translation) {
        t = *translation;
        b = 0;
        while (b < t.size() && isBlankOrLineEnd(t[b]))
            ++b;
        t.remove(0, b);
        ReplaceLineEnds(t);
        // Line ends are already blanks here, so testing for a blank is enough.
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
    }
    // The separator is added in any case, so that SplitLine can tell the sentence from a missing
    // translation.
    QString text = s + MessageSeparator();
    if (!t.isEmpty())
        text += t;
    const int index = m_list.AddString(text);
    if (index < 0)
        return -1;
    // The flags must be in place before the line is selected, because the details read them from
    // the item.
    m_list.SetItemData(index, flags);
    // The pointer decides, not the text: an empty translation still selects the new line, while a
    // null one leaves the selection alone.
    if (translation) {
        m_list.SetCurSel(index);
        RefreshDetails();
    }
    return index;
}

void CMessageDialog::DeleteLine(int index) {
    m_list.DeleteString(index);
}

bool CMessageDialog::SelectLine(const QString& text) {
    return m_list.SelectString(1, text) >= 0;
}

void CMessageDialog::FocusShowButton() {
    m_show->setFocus();
}

void CMessageDialog::OnDelete() {
    const int index = m_list.GetCurSel();
    if (index < 0 || !m_list.DeleteString(index)) {
        RefreshDetails();
        return;
    }
    // The details follow the new selection first, so that the default
    // button named here is the one that stays.
    int button = IDC_DELETE;
    // The line that moved up into the gap is selected, or the new last line when the end was
    // deleted. Of three lines, deleting index 1 selects index 1 again and deleting index 2 selects
    // index 1. Once the list is empty, Close becomes the default.
    if (index < m_list.GetCount()) {
        m_list.SetCurSel(index);
    } else if (index > 0) {
        m_list.SetCurSel(index - 1);
    } else {
        m_list.SetCurSel(0);
        button = ID_HIDE;
    }
    RefreshDetails();
    SetDefaultButton(button);
}

void CMessageDialog::OnDeleteAll() {
    m_list.ResetContent();
    RefreshDetails();
    // With an empty list RefreshDetails returns before it names a default button, so it is named
    // here.
    SetDefaultButton(ID_HIDE);
}

void CMessageDialog::OnHide() {
    ShowWindow(0);
}

void CMessageDialog::OnHelp() {
    ShowHelpContext(this, IDD);
}

namespace {
// One chooser shared by all dialogs, created empty on first use; while it is empty, ChooseFile
// opens the Qt file dialog.
CMessageDialog::FileChooser& fileChooser() {
    static CMessageDialog::FileChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* owner, bool save, const QString& start) {
    if (fileChooser())
        return fileChooser()(owner, save, start);
    return CMessageDialog::ChooseWithFileDialog(owner, save, start);
}
} // namespace

QString CMessageDialog::ChooseWithFileDialog(QWidget* owner, bool save, const QString& start) {
    const QString filter = Text(Texts().filter);
    const QString title = Text(Texts().title);
    return save ? QFileDialog::getSaveFileName(owner, title, start, filter)
                : QFileDialog::getOpenFileName(owner, title, start, filter);
}

// Passing an empty chooser brings the Qt file dialog back.
void CMessageDialog::SetFileChooser(FileChooser chooser) {
    fileChooser() = std::move(chooser);
}

void CMessageDialog::OnSave() {
    const QString path = ChooseFile(this, true, m_lastFile);
    // An empty path means that the user cancelled, which is not reported as an error.
    if (path.isEmpty())
        return;
    if (WriteMessageFile(path) != 0) {
        MessageBox(ResString(kFileError), ResString(IDS_CAPTION), MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    // Remembered only after a successful write, so the next save or load starts from a file that
    // worked.
    m_lastFile = path;
}

void CMessageDialog::OnLoad() {
    const QString path = ChooseFile(this, false, m_lastFile);
    if (path.isEmpty())
        return;
    // Any nonzero result gives the same message. If the list refused a line midway, the lines
    // added before it stay.
    if (ReadMessageFile(path) != 0) {
        MessageBox(ResString(kFileError), ResString(IDS_CAPTION), MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    m_lastFile = path;
    // Lines without a translation do not select themselves in AddLine, so the first line is
    // selected when nothing else is.
    if (m_list.GetCurSel() < 0 && m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    RefreshDetails();
}

// Looks for the sentence in the active view, or in the input view when the active one is of
// another kind, and then for the translation in the opposite view. With report false, failures
// stay silent.
void CMessageDialog::ShowSentence(bool report) {
    auto notFound = [this, report] {
        if (report)
            MessageBox(ResString(IDS_STRING_NOT_FOUND), ResString(IDS_CAPTION),
                       MB_OK | MB_ICONINFORMATION, this);
    };
    const int index = m_list.GetCurSel();
    // The search needs a frame window as the dialog's parent; without one it ends as not found.
    auto* frame = qobject_cast<CFrameWnd*>(parentWidget());
    if (index < 0 || !frame) {
        notFound();
        return;
    }
    QString sentence, translation;
    SplitLine(m_list.GetText(index), &sentence, &translation);
    ReplaceLineEnds(sentence);
    ReplaceLineEnds(translation);
    frame->activateWindow();
    frame->raise();
    auto* ilk = dynamic_cast<ILKFrame*>(frame);
    CLKView* first = AsLKView(frame->GetActiveView());
    if (!first && ilk)
        first = AsLKView(ilk->GetInputTextView());
    if (!first) {
        notFound();
        return;
    }
    if (!FindInView(first, sentence)) {
        notFound();
        return;
    }
    if (translation.isEmpty() || !ilk)
        return;
    CLKView* source = AsLKView(ilk->GetInputTextView());
    // When the sentence was found in the input view, the translation is sought in the output view;
    // otherwise it is sought in the input view.
    CLKView* other = first == source ? AsLKView(ilk->GetOutputTextView()) : source;
    // The result is ignored: the sentence is already selected, so a missing translation is not
    // reported.
    FindInView(other, translation);
}

// Writes one line per item: its text, the file separator, the flags as a decimal number and CR LF.
// An item "One." with translation "Un." and flags 5 gives One., the eight TABs, Un., then TAB,
// blank, TAB, 5.
int CMessageDialog::WriteMessageFile(const QString& path) {
    QByteArray data;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        QString text = m_list.GetText(i);
        if (text.isEmpty())
            continue;
        // A line end inside the text would split the item into two lines of the file.
        ReplaceLineEnds(text);
        data += text.toUtf8();
        data += kFileSeparator.toUtf8();
        data += QByteArray::number(m_list.GetItemData(i));
        data += "\r\n";
    }
    return WriteFileAtomically(path, data) ? 0 : kFileError;
}

// Returns 0 on success, kFileError when the file cannot be opened, read or parsed or is too large,
// and -1 when the list refuses a line.
int CMessageDialog::ReadMessageFile(const QString& path) {
    QFile file(path);
    // The size is checked before reading, so an oversized file is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMessageFileBytes)
        return kFileError;
    const QByteArray data = file.readAll();
    // readAll does not report failure itself; without this check a partly read file would go on to
    // the parser.
    if (file.error() != QFileDevice::NoError)
        return kFileError;
    // The whole file is checked before the list changes.
    std::vector<MessageFileLine> lines;
    if (!ParseMessageFile(data, &lines))
        return kFileError;
    // A line without a translation is passed as null, not as an empty text, so that AddLine does
    // not select it.
    for (const MessageFileLine& l : lines)
        if (AddLine(l.flags, l.sentence, l.hasTranslation ? &l.translation : nullptr) < 0)
            return -1;
    return 0;
}

} // namespace lark
