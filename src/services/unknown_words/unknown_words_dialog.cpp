/*
 * Turns reported words into list entries and lets the user work on them. A word is cleaned,
 * checked against the known words and appended, with its spelling suggestion looked up at once or
 * left to a marker that the selection handler resolves. The entry's text carries this state, so
 * the button handlers cut the bare word out of it again before they search the text or call the
 * host. The item's user data tells whether the entry was processed, which the status line shows
 * and the saved file keeps. Replacing and deleting end in the selection handler, which brings
 * buttons and status in line with the new current row.
 */
#include "services/unknown_words/unknown_words_dialog.h"

#include "app/text_view_iface.h"
#include "outside/lksettings/lksettings.h"
#include "outside/orthocheck/orthocheck.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/atomic_write.h"
#include "platform/codepage.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "services/unknown_words/word_marks.h"
#include "views/lk_view.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

namespace lark {

namespace {

// The entry's 32-bit value: 0 until the word was processed, anything else afterwards.
constexpr int kItemValueRole = Qt::UserRole;
constexpr int kCompoundString = 36;

// Created on first use, so it exists whenever it is set or asked; all dialogs share the one
// object.
CUnknownWordsDialog::SpellingSuggester& Suggester() {
    static CUnknownWordsDialog::SpellingSuggester suggester;
    return suggester;
}

// The captions of the two layouts in the string tables.
constexpr int kStrDictionaryPlain = 64428;
constexpr int kStrDictionaryCaption = 64429;
constexpr int kStrShow = 64430;
constexpr int kStrReplace = 64431;
constexpr int kStrDelete = 64432;
constexpr int kStrDeleteAll = 64433;
constexpr int kStrClose = 64434;
constexpr int kStrHelp = 64435;
constexpr int kStrWord = 64436;
constexpr int kStrStatus = 64437;
constexpr int kStrSentence = 64438;
constexpr int kStrTitle = 64439;

QPushButton* MakeButton(QWidget* parent, int id, int caption) {
    auto* button = new QPushButton(ResString(caption), parent);
    button->setObjectName(QString::number(id));
    // Without this a focused button would take over Enter in a QDialog; the default is left to
    // MakeDefault.
    button->setAutoDefault(false);
    return button;
}

// Leading blanks and line ends go; the text ends at its first line end;
// trailing blanks and line ends go.
QString CleanWord(const QString& text) {
    // For " \r\nfoo bar \nbaz" from stops at 3 and to at the line end at 11, then steps back over
    // the blank to 10, which leaves "foo bar". Text of blanks and line ends alone gives an empty
    // string.
    qsizetype from = 0;
    while (from < text.size() && (text[from] == u' ' || text[from] == u'\r' || text[from] == u'\n'))
        ++from;
    qsizetype to = from;
    while (to < text.size() && text[to] != u'\r' && text[to] != u'\n')
        ++to;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

// Counts from the next look-up on, in dialogs already open as well; entries that have their
// suggestion keep it.
void CUnknownWordsDialog::SetSpellingSuggester(SpellingSuggester suggester) {
    Suggester() = std::move(suggester);
}

bool CUnknownWordsDialog::SpellingLibrary(const QString& word, const QString& languageCode,
                                          QString* suggestion, int* score) {
    // Also false when the language has no dictionary: the word stays plain.
    return orthocheck::Suggest(word, suggestion, languageCode, score) == 1;
}

// A templateId other than the two known ones falls back to the plain layout, so the tests on
// m_templateId need to tell only two cases apart.
CUnknownWordsDialog::CUnknownWordsDialog(int templateId, std::unique_ptr<IUnknownWordsHost> host,
                                         QWidget* parent)
    : QDialog(parent), m_host(std::move(host)),
      m_templateId(templateId == IDD_CAPTION ? IDD_CAPTION : IDD_PLAIN) {
    setObjectName(QString::number(m_templateId));
    setModal(false);
    if (m_templateId == IDD_PLAIN)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    else
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    BuildControls();
    // Initialisation of the window.
    resize(m_templateId == IDD_PLAIN ? QSize(260, 300) : QSize(360, 320));
    // The starting size is also the smallest, which leaves room for the fixed distances from the
    // bottom edge in LayoutControls.
    m_minSize = size();
    setMinimumSize(m_minSize);
    m_list->setCurrentRow(0);
    SetBackgroundColor(palette().color(QPalette::Base));
    UpdateLanguageCode();
    // Needed before the first word comes in: Suggest joins word and suggestion with it, and the
    // parsing methods find it again.
    m_separator = QStringLiteral(" => ");
    LayoutControls();
    // The list is still empty, so this disables the buttons that need a current entry.
    OnSelChangeWordList();
}

CUnknownWordsDialog::~CUnknownWordsDialog() = default;

// Qt's parent owns each control, so the plain pointers are not deleted here. Controls the chosen
// layout lacks stay null, and code that serves both layouts has to test for that.
void CUnknownWordsDialog::BuildControls() {
    const bool plain = m_templateId == IDD_PLAIN;
    if (!plain) {
        setWindowTitle(ResString(kStrTitle));
        m_wordLabel = new QLabel(ResString(kStrWord), this);
    }
    // The group first, so that the status text lies above it.
    m_statusGroup = new QGroupBox(ResString(kStrStatus), this);
    if (plain)
        m_statusGroup->setObjectName(QString::number(IDC_STATUS_GROUP));
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_WORD_LIST));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (m_wordLabel)
        m_wordLabel->setBuddy(m_list);
    m_status = new QLineEdit(this);
    m_status->setObjectName(QString::number(IDC_STATUS));
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::NoFocus);
    if (!plain) {
        m_sentenceGroup = new QGroupBox(ResString(kStrSentence), this);
        m_sentenceText = new QLabel(m_sentenceGroup);
        m_sentenceText->setObjectName(QString::number(IDC_SENTENCE));
        m_sentenceText->setWordWrap(true);
    }
    m_dictionary =
        MakeButton(this, IDC_DICTIONARY, plain ? kStrDictionaryPlain : kStrDictionaryCaption);
    m_show = MakeButton(this, IDC_SHOW, kStrShow);
    if (plain)
        m_replace = MakeButton(this, IDC_REPLACE, kStrReplace);
    m_delete = MakeButton(this, IDC_DELETE, kStrDelete);
    m_deleteAll = MakeButton(this, IDC_DELETE_ALL, kStrDeleteAll);
    m_close = MakeButton(this, IDC_CLOSE, kStrClose);
    m_help = MakeButton(this, IDC_HELP, kStrHelp);
    // Hidden, but created all the same: the connections below and MakeDefault use these buttons in
    // both layouts.
    if (plain) {
        for (QPushButton* hidden : {m_delete, m_deleteAll, m_close, m_help})
            hidden->hide();
        m_hiddenShow = MakeButton(this, IDC_HIDDEN_SHOW, kStrShow);
        m_hiddenShow->hide();
    }
    MakeDefault(m_dictionary);

    // Connected last, since the selection handler touches the status field and the buttons, which
    // must exist by then. The signal also comes when code, not the user, moves the current row.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelChangeWordList(); });
    connect(m_show, &QPushButton::clicked, this, [this] { OnShowWord(); });
    if (m_replace)
        connect(m_replace, &QPushButton::clicked, this, [this] { OnReplaceWord(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteWord(); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
    connect(m_close, &QPushButton::clicked, this, [this] { OnCloseButton(); });
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelpButton(); });
    connect(m_dictionary, &QPushButton::clicked, this, [this] { OnDictionary(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnDictionary(); });
}

// Clears the other buttons as it sets this one, so that Enter has a single target.
void CUnknownWordsDialog::MakeDefault(QPushButton* button) {
    for (QPushButton* b : {m_dictionary, m_show, m_replace, m_delete, m_deleteAll, m_close, m_help})
        if (b)
            b->setDefault(b == button);
}

// ---- entering words --------------------------------------------------------------------------

bool CUnknownWordsDialog::AddUnknownWords(const QString& list1, const QString& list2) {
    // Tells whether the lists held a piece at all, not whether an entry was added: a list of known
    // words also gives true.
    bool taken = false;
    for (const QString& piece : SplitEngineList(list1)) {
        AddWord(piece, 0);
        taken = true;
    }
    for (const QString& piece : SplitEngineList(list2)) {
        // The suffix becomes part of the known word, so a word and a compound of the same text are
        // two different entries.
        AddWord(piece + u' ' + ResString(kCompoundString), 0);
        taken = true;
    }
    return taken;
}

// Writes *entry only on success and only once the new text is complete, so word and *entry may be
// the same string, as they are in OnSelChangeWordList.
bool CUnknownWordsDialog::Suggest(const QString& word, QString* entry) const {
    const SpellingSuggester& suggester = Suggester();
    QString suggestion;
    // Starts one past the worst accepted score, so a suggester that returns true without setting a
    // score is turned down.
    int score = kWorstScore + 1;
    if (!(suggester ? suggester : SpellingLibrary)(word, m_languageCode, &suggestion, &score))
        return false;
    // A score of 10 still passes, 11 does not; a suggestion of a single character is dropped.
    if (score > kWorstScore || suggestion.size() <= 1)
        return false;
    *entry = word + m_separator + suggestion;
    return true;
}

// The result 0 stands for the first row as well as for a word that was skipped, so it does not
// prove that an entry was added.
int CUnknownWordsDialog::AddWord(const QString& text, quint32 itemValue) {
    const QString word = CleanWord(text);
    // An empty word would only give an empty entry.
    if (word.isEmpty() || !m_words.AddUnique(word))
        return 0;
    QString entry = word;
    // The count includes the word just added: the 1st to the 24th are looked up at once, if
    // suggestions are on, while from the 25th on the entry only gets the marker. A long engine
    // list thus does not wait for one look-up per word. Deleted words still count, as they stay
    // known.
    if (m_words.Count() < kImmediateSuggestions) {
        if (m_suggestSpelling == 1 && IsSuggestionCandidate(word))
            Suggest(word, &entry);
    } else if (IsSuggestionCandidate(word)) {
        entry = word + kDeferredMarker;
    }
    return AppendEntry(entry, itemValue);
}

// The list owns the item from addItem on; removing it again means takeItem and delete.
int CUnknownWordsDialog::AppendEntry(const QString& entry, quint32 itemValue) {
    auto* item = new QListWidgetItem(entry);
    item->setData(kItemValueRole, itemValue);
    m_list->addItem(item);
    return m_list->row(item);
}

// Asked both when a word is entered and when a deferred entry is chosen, so a change of the
// options in between still counts.
bool CUnknownWordsDialog::IsSuggestionCandidate(const QString& word) const {
    const lksettings::COptionen* options = lksettings::GetPOptionen();
    if (options && options->GetVersion() == 2)
        return false;
    // Compounds carry their suffix in the text, which a spelling look-up would take for a part of
    // the word.
    if (word.endsWith(ResString(kCompoundString)))
        return false;
    if (word.size() < kShortestCandidate || word.size() > kLongestCandidate)
        return false;
    // Such a text already reads as word and suggestion; another separator would make it ambiguous
    // where the suggestion starts.
    if (!m_separator.isEmpty() && word.contains(m_separator))
        return false;
    // Web and file transfer addresses are not spelling errors. The parts are matched anywhere in
    // the word, but only in lower case.
    for (const char* part : {"www.", "http:", "ftp.", "ftp:", "https:"})
        if (word.contains(QLatin1String(part)))
            return false;
    return true;
}

// The code is kept in a member and handed to each look-up, so this has to run again after the
// translation direction changes. With several codes the first one counts; with none the code is
// empty.
void CUnknownWordsDialog::UpdateLanguageCode() {
    const lksettings::COptionen* options = lksettings::GetPOptionen();
    const QStringList codes = tonguekit::GetLanguageCodes(options ? options->GetTransDir() : 0);
    m_languageCode = codes.isEmpty() ? QString() : codes.first();
}

// Gives the entries as displayed, with suggestion or marker; WordOfEntry cuts out the word.
QStringList CUnknownWordsDialog::Words() const {
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries.append(m_list->item(i)->text());
    return entries;
}

// An index outside the list gives 0, the same as an entry not yet processed.
quint32 CUnknownWordsDialog::ItemValue(int index) const {
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(kItemValueRole).toUInt() : 0;
}

QString CUnknownWordsDialog::StatusText() const {
    return m_status->text();
}

// "recieve => receive" has the separator at 7 and is cut to "recieve". The deferred marker is not
// removed here: the selection handler takes it off when an entry becomes current, and the button
// handlers pass the current entry.
QString CUnknownWordsDialog::WordOfEntry(const QString& entry) const {
    QString word = entry;
    const qsizetype separator = m_separator.isEmpty() ? -1 : word.indexOf(m_separator);
    // A separator at 0 has no word before it, so that entry is kept whole.
    if (separator > 0)
        word.truncate(separator);
    const QString compound = ResString(kCompoundString);
    if (!compound.isEmpty() && word.endsWith(compound))
        word.chop(compound.size());
    // Also takes the blank that stood before the compound suffix.
    return word.trimmed();
}

// ---- the user word list file ---------------------------------------------------------------

namespace {
const QByteArray kValueSeparator("\t \t");
constexpr qsizetype kLongestFileLine = 511;
} // namespace

int CUnknownWordsDialog::SaveWordList(const QString& path) const {
    // Written beside the old file and put in its place only when complete,
    // so that a failed save keeps the previous list.
    QByteArray data;
    // Each entry becomes one line of text, separator and decimal value, such as "recieve =>
    // receive", TAB, blank, TAB, "1". A deferred marker is saved with the text.
    for (int i = 0; i < m_list->count(); ++i) {
        QString entry = m_list->item(i)->text();
        if (entry.isEmpty())
            continue;
        // A line end inside an entry would split it into two records on loading.
        entry.replace(u'\r', u' ').replace(u'\n', u' ');
        // The value is written as a signed number, so 0xFFFFFFFF becomes -1; the conversion in
        // LoadWordList turns that back into the same 32 bits.
        const QByteArray line = ToAnsi(entry) + kValueSeparator +
                                QByteArray::number(qlonglong(qint32(ItemValue(i)))) + "\r\n";
        data += line;
    }
    return WriteFileAtomically(path, data) ? 0 : kFileAccessError;
}

int CUnknownWordsDialog::LoadWordList(const QString& path) {
    // Loading switches immediate suggestions off, even when the file then cannot be opened, and
    // they stay off until SetSuggestSpelling is called again.
    m_suggestSpelling = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kFileAccessError;
    const QString compound = u' ' + ResString(kCompoundString);
    while (!file.atEnd()) {
        QByteArray line = file.readLine(kLongestFileLine + 1);
        // Two rounds take off "\r\n", the "\n" first. A line end that stands alone is left, but
        // CleanWord then empties the text and the line is skipped.
        for (int i = 0; i < 2 && line.size() >= 2 && (line.endsWith('\n') || line.endsWith('\r'));
             ++i)
            line.chop(1);
        const qsizetype split = line.indexOf(kValueSeparator);
        // A line without the separator is still taken, with its whole text as entry and the value
        // 0; a value that is no number also gives 0.
        quint32 value = 0;
        if (split >= 0) {
            value = quint32(line.mid(split + kValueSeparator.size()).trimmed().toLongLong());
            line.truncate(split);
        }
        // The entry keeps its decoration as saved; the known word is the
        // bare word (for a compound, its text with the suffix, as the
        // engine's lists enter it), so that a word the engine reports again
        // is not listed twice.
        const QString entry = CleanWord(FromAnsi(line));
        // "recieve -> [...]" and "recieve => receive" both make "recieve" the known word, so only
        // the first of them in the file is listed.
        QString word = entry;
        if (word.endsWith(kDeferredMarker))
            word.chop(kDeferredMarker.size());
        const qsizetype separator = m_separator.isEmpty() ? -1 : word.indexOf(m_separator);
        if (separator > 0)
            word.truncate(separator);
        word = CleanWord(word);
        if (word.isEmpty() || !m_words.AddUnique(word))
            continue;
        if (AppendEntry(entry, value) < 0)
            return -1;
    }
    return 0;
}

// ---- buttons and the list ------------------------------------------------------------------

void CUnknownWordsDialog::EnableButtons(bool enable) {
    // A button the layout lacks is skipped; nothing here may fail the loop.
    try {
        // Works without regard to the current entry, so the handlers test the row themselves. The
        // next selection change sets these buttons anew.
        for (QPushButton* b : {m_dictionary, m_show, m_replace})
            if (b)
                b->setEnabled(enable);
    } catch (...) {
    }
}

// Brings buttons and status in line with the current entry. Besides the signal, methods that
// remove entries call it directly, as the signal comes only when the current row changes.
void CUnknownWordsDialog::OnSelChangeWordList() {
    const int row = m_list->currentRow();
    QListWidgetItem* item = row >= 0 ? m_list->item(row) : nullptr;
    if (!item) {
        for (QPushButton* b : {m_replace, m_show, m_dictionary})
            if (b)
                b->setEnabled(false);
        if (!m_status->text().isEmpty())
            m_status->clear();
        return;
    }
    QString entry = item->text();
    // The look-up AddWord put off is made now. "recieve -> [...]" becomes "recieve => receive", or
    // just "recieve" when there is no suggestion; the marker goes either way, so the look-up is
    // not repeated.
    if (entry.endsWith(kDeferredMarker)) {
        entry.chop(kDeferredMarker.size());
        if (IsSuggestionCandidate(entry))
            Suggest(entry, &entry);
        item->setText(entry);
    }
    if (!entry.isEmpty()) {
        m_show->setEnabled(true);
        m_dictionary->setEnabled(true);
        // Only an entry with a suggestion has something to replace the word by.
        if (m_replace)
            m_replace->setEnabled(entry.contains(m_separator));
    }
    const lksettings::COptionen* options = lksettings::GetPOptionen();
    const bool checkOnly = options && options->GetVersion() == 2;
    const bool processed = item->data(kItemValueRole).toUInt() != 0;
    const int id = checkOnly ? (processed ? IDS_WORD_CHECKED : IDS_WORD_NOT_CHECKED)
                             : (processed ? IDS_WORD_PROCESSED : IDS_WORD_NOT_PROCESSED);
    m_status->setText(ResString(id).left(kStatusChars));
}

// Null without a host, without a view, or when the view is not a CLKView. *view is set in each
// case, and callers must test the result before they use either.
TextControl* CUnknownWordsDialog::SearchControl(ILKTextView** view) const {
    // The text is searched in front of the user: the main window and this
    // pane come up first.
    if (m_host) {
        m_host->ActivateMainWindow();
        m_host->ShowPane();
    }
    *view = m_host ? m_host->SearchView() : nullptr;
    auto* textView = dynamic_cast<CLKView*>(*view);
    return textView ? textView->Control() : nullptr;
}

void CUnknownWordsDialog::OnShowWord() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const QString word = WordOfEntry(m_list->item(row)->text());
    if (word.isEmpty())
        return;
    // Pressing again for the same word goes on behind the last hit: four letters found at 10 start
    // the next search at 14. After a search without a hit the position is -1, and max keeps the
    // start from going below 0.
    int start = 0;
    if (word == m_lastShownWord)
        start = std::max(0, m_lastShownPos + int(word.size()));
    else
        m_lastShownWord = word;
    ILKTextView* view = nullptr;
    TextControl* control = SearchControl(&view);
    if (!control)
        return;
    SystemModeGuard mode(view);
    bool occurs = false;
    int found = -1;
    // The first pass runs from start to the end of the text, the second from the top, so the
    // search wraps around. When start is 0 the first pass has seen everything and the second is
    // left out.
    for (int from : {start, 0}) {
        int pos = from;
        int hit;
        while ((hit = control->Find(word, pos)) >= 0) {
            occurs = true;
            // Relies on Find having selected the hit, as the attributes are asked without a
            // position. Occurrences without the mark are passed over.
            if (control->CharAttributes() & kAttrUnknownWord) {
                found = hit;
                break;
            }
            // Going on behind the hit keeps Find from returning the same place for ever.
            pos = hit + int(word.size());
        }
        if (found >= 0 || from == 0)
            break;
    }
    m_lastShownPos = found;
    // The message comes only when the word is not in the text at all; if it stands there unmarked,
    // the search ends silently.
    if (!occurs)
        MessageBox(ResString(IDS_STRING_NOT_FOUND), ResString(IDS_CAPTION),
                   MB_OK | MB_ICONINFORMATION, this);
}

void CUnknownWordsDialog::OnReplaceWord() {
    const int row = m_list->currentRow();
    // The caption layout has no replace button, so there this does nothing.
    if (!m_replace || row < 0)
        return;
    const QString entry = m_list->item(row)->text();
    const qsizetype separator = entry.indexOf(m_separator);
    if (separator <= 0)
        return;
    // In "recieve => receive" the separator starts at 7 and is 4 long, so the suggestion starts at
    // 11.
    const QString suggestion = entry.mid(separator + m_separator.size());
    const QString word = WordOfEntry(entry);
    m_lastShownWord = word;
    ILKTextView* view = nullptr;
    TextControl* control = SearchControl(&view);
    if (!control)
        return;
    SystemModeGuard mode(view);
    // The ends of the selection may come in either order, so the smaller one is the start. If it
    // is negative, the search starts at the end of the text, which leaves the work to the second
    // search from 0.
    const Selection sel = control->GetSelection();
    const int low = std::min(sel.first, sel.second) < 0 ? control->TextLength()
                                                        : std::min(sel.first, sel.second);
    // Only a whole word is replaced, never a part of a longer one.
    const QString text = control->PlainText();
    // Positions from Find are used as indexes into text, so the copy must be taken before the
    // replacement changes the control. The start and end of the text count as word borders.
    const auto wholeWord = [&](int at) {
        const int end = at + int(word.size());
        return (at == 0 || !IsWordLetter(text.at(at - 1))) &&
               (end >= text.size() || !IsWordLetter(text.at(end)));
    };
    // In "concat cat" the hit for "cat" at 3 is refused because of the "n" before it, and the
    // search goes on from 4 to the one at 7. Stepping by one character also catches a hit that
    // overlaps a refused one.
    const auto findWhole = [&](int from) {
        int hit;
        while ((hit = control->Find(word, from)) >= 0 && !wholeWord(hit))
            from = hit + 1;
        return hit;
    };
    int hit = findWhole(low);
    if (hit < 0)
        hit = findWhole(0);
    if (hit < 0) {
        MessageBox(ResString(IDS_STRING_NOT_FOUND), ResString(IDS_CAPTION),
                   MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // Replaces the hit the last Find selected; nothing may move the selection between that search
    // and this call.
    control->ReplaceSelection(suggestion);
    // The word stays known: it is not listed again until the next clear.
    delete m_list->takeItem(row);
    // The entry above becomes current: after row 3 it is row 2, after row 0 the new first one.
    m_list->setCurrentRow(row > 0 ? row - 1 : 0);
    OnSelChangeWordList();
}

void CUnknownWordsDialog::OnDictionary() {
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row))
        return;
    // The entry up to a TAB pair; a compound is looked up without its
    // suffix and the blank before it.
    QString entry = m_list->item(row)->text();
    const qsizetype tabs = entry.indexOf(QStringLiteral("\t\t"));
    if (tabs >= 0)
        entry.truncate(tabs);
    const QString compound = u' ' + ResString(kCompoundString);
    if (entry.endsWith(compound))
        entry.chop(compound.size());
    const QString word = WordOfEntry(entry);
    // Only when the editor could be opened do the entries get their processed value.
    if (!word.isEmpty() && m_host && m_host->EditInDictionary(word, this)) {
        // The entry counts as processed, and so do the entries next to it
        // that stand for the same text.
        const auto key = [this](int i) {
            QString text = m_list->item(i)->text();
            const qsizetype pair = text.indexOf(QStringLiteral("\t\t"));
            return pair >= 0 ? text.left(pair) : text;
        };
        // Walks up and down from the row and stops at the first different text. With the texts a,
        // b, b, c and row 2 chosen, rows 1 and 2 are set; equal entries further away are not
        // reached.
        const QString same = key(row);
        m_list->item(row)->setData(kItemValueRole, 1u);
        for (int i = row - 1; i >= 0 && key(i) == same; --i)
            m_list->item(i)->setData(kItemValueRole, 1u);
        for (int i = row + 1; i < m_list->count() && key(i) == same; ++i)
            m_list->item(i)->setData(kItemValueRole, 1u);
        m_list->viewport()->update();
    }
    const lksettings::COptionen* options = lksettings::GetPOptionen();
    const bool checkOnly = options && options->GetVersion() == 2;
    m_status->setText(
        ResString(checkOnly ? IDS_WORD_CHECKED : IDS_WORD_PROCESSED).left(kStatusChars));
}

// takeItem hands the item over to the caller, hence the delete; for an index outside the list it
// gives null, which delete ignores. The word stays known and marked in the text.
void CUnknownWordsDialog::DeleteEntry(int index) {
    delete m_list->takeItem(index);
}

void CUnknownWordsDialog::OnDeleteWord() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    QString entry = m_list->item(row)->text();
    const qsizetype tab = entry.indexOf(u'\t');
    if (tab >= 0)
        entry.truncate(tab);
    // Must be read before DeleteEntry destroys the item.
    const QString word = WordOfEntry(entry);
    // The word stays in m_words, so that later searches do not list it again.
    if (m_host && !word.isEmpty())
        m_host->UnmarkWord(word);
    DeleteEntry(row);
    const int count = m_list->count();
    if (count > 0) {
        // The next entry moves up into the same row. Deleting row 2 of three leaves two entries,
        // and the limit selects row 1.
        m_list->setCurrentRow(std::min(row, count - 1));
        // Where the button is visible, Enter can then delete one entry after the other; once the
        // list is empty, Enter closes the dialog instead.
        MakeDefault(m_delete);
    } else {
        m_list->setCurrentRow(0);
        MakeDefault(m_close);
    }
    OnSelChangeWordList();
}

// Forgets the known words too, unlike the deletion of single entries, so the engine can report
// them anew. The marks in the text are left alone; OnDeleteAll removes those.
void CUnknownWordsDialog::DeleteAll() {
    m_list->clear();
    m_words.Clear();
    MakeDefault(m_close);
    OnSelChangeWordList();
}

void CUnknownWordsDialog::OnDeleteAll() {
    DeleteAll();
    if (m_host)
        m_host->UnmarkAll();
}

// Hides the window without destroying it, so entries and known words are still there when it is
// shown again.
void CUnknownWordsDialog::OnCloseButton() {
    hide();
}

void CUnknownWordsDialog::OnHelpButton() {
    // Both layouts share the help topic of the plain one.
    ShowHelpContext(this, IDD_PLAIN);
}

// An invalid colour keeps the present one. Only the list's own palette changes, not that of the
// other controls.
void CUnknownWordsDialog::SetBackgroundColor(const QColor& colour) {
    if (!colour.isValid())
        return;
    m_listColour = colour;
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, colour);
    m_list->setPalette(p);
}

// ---- window behaviour ---------------------------------------------------------------------

bool CUnknownWordsDialog::event(QEvent* event) {
    // The help key opens the dialog's help topic.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) {
        OnHelpButton();
        return true;
    }
    return QDialog::event(event);
}

void CUnknownWordsDialog::changeEvent(QEvent* event) {
    // Losing activation sends the same event, hence the second test. On activation the default
    // goes back to the dictionary button, whatever a deletion had made it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_list->setFocus();
        MakeDefault(m_dictionary);
    }
    QDialog::changeEvent(event);
}

void CUnknownWordsDialog::showEvent(QShowEvent* event) {
    // A free window goes to the top right of its parent; docked it stays.
    try {
        if (isWindow() && parentWidget()) {
            const QRect parent = parentWidget()->window()->frameGeometry();
            const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            // right() is the last pixel inside, so 1 is added. With a parent frame from 0 to 999,
            // a scroll bar of 16 and a dialog 260 wide, x is 1000 - 16 - 260 = 724.
            move(parent.right() + 1 - arrow - frameGeometry().width(), parent.top() + arrow);
        }
    } catch (...) {
    }
    update();
    QDialog::showEvent(event);
}

void CUnknownWordsDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
    update();
}

// Places everything by hand, as no Qt layout is used; a new control needs its geometry set here.
void CUnknownWordsDialog::LayoutControls() {
    // A resize may arrive before BuildControls has made the controls.
    if (!m_list)
        return;
    const QRect r = rect();
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    const QSize button = m_show->sizeHint();
    int listTop = top;
    int listRight = right;
    if (m_templateId == IDD_CAPTION) {
        // The label above the list and the button column on the right.
        const QSize label = m_wordLabel->sizeHint();
        m_wordLabel->setGeometry(left + 4, top + 2, label.width(), label.height());
        listTop = top + label.height() + 4;
        // The column is as wide as its widest text needs, with 8 pixels free on either side. In a
        // window 360 wide with a column of 80 the list ends at 264 and the buttons reach from 272
        // to 352.
        const int columnWidth = std::max(
            {m_deleteAll->sizeHint().width(), button.width(), m_dictionary->sizeHint().width()});
        listRight = right - columnWidth - 16;
        int y = listTop;
        for (QPushButton* b : {m_delete, m_deleteAll, m_close, m_help}) {
            b->setGeometry(right - columnWidth - 8, y, columnWidth, button.height());
            y += button.height() + 6;
        }
    }
    // The lowest 100 pixels are kept for the status and the button row; the limit of 0 avoids a
    // negative height.
    m_list->setGeometry(left, listTop, listRight - left, std::max(0, bottom - 100 - listTop));
    const int y = bottom - 8 - button.height();
    m_show->setGeometry(right - left - button.width() - 8, y, button.width(), button.height());
    if (m_replace) {
        const QSize size = m_replace->sizeHint();
        m_replace->setGeometry(right - left - size.width() - 96, y, size.width(), size.height());
    }
    const QSize dictionary = m_dictionary->sizeHint();
    m_dictionary->setGeometry(left + 4, y, dictionary.width(), dictionary.height());
    const int statusHeight = m_status->sizeHint().height();
    // Field and frame are both measured from the bottom edge and must be moved together. With a
    // bottom of 300 and a field height of 22 the field covers 228 to 250 and the frame 209 to 255,
    // which leaves room for the frame's title above.
    m_status->setGeometry(left + 8, bottom - 50 - statusHeight, right - left - 16, statusHeight);
    const int groupHeight = statusHeight + 24;
    m_statusGroup->setGeometry(left + 4, bottom - 45 - groupHeight, right - left - 8, groupHeight);
    if (m_sentenceGroup) {
        // In the caption layout the sentence sits between list and status.
        const int groupTop = m_list->geometry().bottom() + 4;
        const int height = std::max(0, m_statusGroup->geometry().top() - 4 - groupTop);
        m_sentenceGroup->setGeometry(left + 4, groupTop, listRight - left - 8, height);
        // Counted from the corner of the group, not of the dialog, as the label is the group's
        // child; the 18 pixels on top keep clear of its title.
        m_sentenceText->setGeometry(8, 18, std::max(0, listRight - left - 24),
                                    std::max(0, height - 24));
    }
}

} // namespace lark
