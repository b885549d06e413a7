/*
 * Builds the dictionary window and answers lookups from the lexicons and from a user dictionary
 * that can be edited here. A lookup starts from the word field, a change of language pair or a
 * request, and ends in LookUp, which stores the word shown and then refills the lexicon tree and
 * the user table from it. m_entries holds the rows of the user table in the same order, so a
 * selected row leads straight to its entry. Each completed edit ends in FillUserEntries, which
 * rebuilds that list. Requests from other processes arrive only after Listen has been called.
 */
#include "programs/dictionary/tovak_dialog.h"

#include "outside/lexwright/user_entry_dialog.h"
#include "outside/relay32/morphology.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/help_viewer.h"
#include "platform/local_window.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/trace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tovak {

namespace {

// The program's own help page in the workbench's help set.
constexpr int kTovakHelpContext = 0x20000 + 171;

// Tests each bit in table order, so a word that is both noun and verb gives the two names joined
// by a comma, and 0 gives an empty text.
QString PosText(uint8_t pos) {
    using namespace relay32::lexfmt;
    QStringList parts;
    const std::pair<uint8_t, int> names[] = {
        {PosNoun, 64356},    {PosVerb, 64357},    {PosAdj, 64358},      {PosAdv, 64359},
        {PosArticle, 64360}, {PosPronoun, 64361}, {PosFunction, 64362}, {PosNumber, 64363}};
    for (const auto& [bit, text] : names)
        if (pos & bit)
            parts << lark::ResString(text);
    return parts.join(QStringLiteral(", "));
}

QString SenseText(const relay32::SenseView& s) {
    const char* key = relay32::SubjectKey(s.subject);
    if (!key)
        return s.text;
    // Both values go into one arg call: chained calls would take a "%2" inside the sense itself
    // for a place marker.
    return QStringLiteral("%1 (%2)").arg(s.text,
                                         lexwright::SubjectAreaText(QString::fromLatin1(key)));
}

} // namespace

// The pair list is filled before the signals are connected, so adding its first item starts no
// lookup while the other widgets are still missing.
TovakDialog::TovakDialog(const QString& programName, QWidget* parent)
    : QMainWindow(parent), m_programName(programName) {
    setObjectName(QString::fromLatin1(lexwright::kTovakWindowClass));
    setWindowTitle(programName);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    m_pair = new QComboBox(central);
    m_pair->setObjectName(QStringLiteral("pair"));
    // Several directions can give the same pair number; the set lets each pair into the list once.
    // FillLexicons later gathers all directions of the chosen pair again.
    QSet<int> pairs;
    for (int d = 0; d < tonguekit::kDirectionCount; ++d) {
        const int pair = tonguekit::GetReverseLanguagePair(d);
        if (pairs.contains(pair))
            continue;
        pairs.insert(pair);
        m_pair->addItem(lexwright::WordLanguage(pair) + QStringLiteral(" / ") +
                            lexwright::ReadingLanguage(pair),
                        pair);
    }
    m_word = new QLineEdit(central);
    m_word->setObjectName(QStringLiteral("word"));
    m_word->setMaxLength(lexwright::kTovakWordChars);
    m_lookUp = new QPushButton(lark::ResString(lark::IDS_DICTPROG_LOOK_UP), central);
    m_lookUp->setObjectName(QStringLiteral("lookUp"));
    m_lookUp->setDefault(true);
    auto* wordLabel = new QLabel(lark::ResString(lark::IDS_DICT_WORD_LABEL), central);
    wordLabel->setBuddy(m_word);
    top->addWidget(m_pair);
    top->addWidget(wordLabel);
    top->addWidget(m_word, 1);
    top->addWidget(m_lookUp);
    layout->addLayout(top);

    m_sentenceLabel = new QLabel(central);
    m_sentenceLabel->setObjectName(QStringLiteral("sentence"));
    // The label reads markup, so LookUp must escape whatever part of the sentence it puts here.
    m_sentenceLabel->setTextFormat(Qt::RichText);
    m_sentenceLabel->setWordWrap(true);
    m_sentenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_sentenceLabel);

    auto* lexGroup = new QGroupBox(lark::ResString(lark::IDS_DICTPROG_DICTIONARIES), central);
    auto* lexLayout = new QVBoxLayout(lexGroup);
    m_lexicon = new QTreeWidget(lexGroup);
    m_lexicon->setObjectName(QStringLiteral("lexicon"));
    m_lexicon->setRootIsDecorated(false);
    m_lexicon->setHeaderLabels({lark::ResString(lark::IDS_DICT_TITLE),
                                lark::ResString(lark::IDS_DICTPROG_ENTRY_COLUMN),
                                lark::ResString(lark::IDS_DICTPROG_TRANSLATIONS_COLUMN),
                                lark::ResString(lark::IDS_DICT_POS_COLUMN)});
    // Column 2 holds the translations, the longest text, and takes the width the others leave.
    m_lexicon->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    lexLayout->addWidget(m_lexicon);
    layout->addWidget(lexGroup, 1);

    auto* userGroup = new QGroupBox(lark::ResString(lark::IDS_DICTPROG_USER_DICTIONARY), central);
    auto* userLayout = new QVBoxLayout(userGroup);
    m_user = new QTableWidget(0, 4, userGroup);
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_user->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; changes go through OnChange, so the table cannot drift from
    // the dictionary.
    m_user->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_user->verticalHeader()->hide();
    m_user->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    userLayout->addWidget(m_user);
    auto* buttons = new QHBoxLayout;
    m_showAll = new QCheckBox(lark::ResString(lark::IDS_DICTPROG_SHOW_ALL), userGroup);
    m_showAll->setObjectName(QStringLiteral("showAll"));
    m_add = new QPushButton(lark::ResString(lark::IDS_DICT_ADD), userGroup);
    m_add->setObjectName(QStringLiteral("add"));
    m_change = new QPushButton(lark::ResString(lark::IDS_DICT_CHANGE), userGroup);
    m_change->setObjectName(QStringLiteral("change"));
    m_delete = new QPushButton(lark::ResString(lark::IDS_DICT_DELETE), userGroup);
    m_delete->setObjectName(QStringLiteral("delete"));
    buttons->addWidget(m_showAll);
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_delete);
    userLayout->addLayout(buttons);
    layout->addWidget(userGroup, 1);

    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // Messages can carry dictionary words and error texts, which must not be read as markup.
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);
    setCentralWidget(central);
    resize(720, 560);

    // F1: the program's help page in the help set of the workbench beside it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        lark::HtmlHelp(this,
                       QCoreApplication::applicationDirPath() + u'/' +
                           lark::ResString(lark::IDS_HELP_FILE),
                       lark::HH_HELP_CONTEXT, quintptr(kTovakHelpContext));
    });

    connect(m_lookUp, &QPushButton::clicked, this,
            [this] { LookUp(LanguagePair(), m_word->text()); });
    // Return goes through the button, so both ways of starting a lookup run the same code.
    connect(m_word, &QLineEdit::returnPressed, m_lookUp, &QPushButton::click);
    // A new pair repeats the lookup for the word last shown, not for text typed since; LookUp then
    // writes that word back into the field.
    connect(m_pair, &QComboBox::currentIndexChanged, this,
            [this] { LookUp(LanguagePair(), m_wordShown); });
    connect(m_showAll, &QCheckBox::toggled, this, [this] { FillUserEntries(); });
    connect(m_add, &QPushButton::clicked, this, &TovakDialog::OnAdd);
    connect(m_change, &QPushButton::clicked, this, &TovakDialog::OnChange);
    connect(m_delete, &QPushButton::clicked, this, &TovakDialog::OnDelete);
    connect(m_user, &QTableWidget::itemSelectionChanged, this, &TovakDialog::UpdateButtons);
    connect(m_user, &QTableWidget::cellDoubleClicked, this, &TovakDialog::OnChange);
    // Gives the table its headings and the buttons their first state before OpenUserDictionary is
    // called.
    FillUserEntries();
}

TovakDialog::~TovakDialog() = default;

// Returns the pair number stored with the list item, not the item's position in the list.
int TovakDialog::LanguagePair() const {
    return m_pair->currentData().toInt();
}

void TovakDialog::SetMessage(const QString& text) {
    m_message = text;
    m_status->setText(text);
}

// The table is refilled on failure too, so rows and buttons always match the state of the
// dictionary; the reason then stands in the status line.
bool TovakDialog::OpenUserDictionary(const QString& path) {
    QString error;
    const bool ok = m_dictionary.Open(path, &error);
    SetMessage(ok ? QString() : error);
    FillUserEntries();
    return ok;
}

bool TovakDialog::Listen(QString* error) {
    // The server is made and connected once, so a second call to Listen only tries the name again
    // and does not connect the signal twice.
    if (!m_server) {
        m_server = new lark::LocalWindowServer(this);
        m_server->SetHandler(
            [this](int dwData, const QByteArray& data) { return OnCopyData(dwData, data); });
        connect(m_server, &lark::LocalWindowServer::refused, this, [this](const QString& why) {
            SetMessage(lark::ResString(lark::IDS_DICTPROG_REQUEST_REFUSED).arg(why));
        });
    }
    return m_server->Listen(QString::fromLatin1(lexwright::kTovakWindowClass), error);
}

QString TovakDialog::SocketPath() const {
    return m_server ? m_server->FullPath() : QString();
}

// Returns 1 when the request was taken and 0 when it was refused. A refusal leaves the shown word
// and the tables alone and changes only the status line.
int TovakDialog::OnCopyData(int dwData, const QByteArray& data) {
    lexwright::TovakRequest request;
    QString why;
    // The checks build on each other: the data is decoded only for the known kind, and the word is
    // read only once decoding has succeeded.
    if (dwData != lexwright::kTovakCopyData) {
        why = lark::ResString(lark::IDS_DICTPROG_BAD_KIND).arg(dwData);
    } else if (QString detail; !lexwright::DecodeTovakRequest(data, &request, &detail)) {
        // The user learns that it was refused; the record's fault is traced.
        lark::Trace("TovakDialog::OnCopyData: %s", qPrintable(detail));
        why = lark::ResString(lark::IDS_DICTPROG_MALFORMED);
    } else if (request.word.trimmed().isEmpty()) {
        why = lark::ResString(lark::IDS_DICTPROG_NO_WORD);
    }
    if (!why.isEmpty()) {
        SetMessage(lark::ResString(lark::IDS_DICTPROG_REQUEST_REFUSED).arg(why));
        return 0;
    }
    ShowRequest(request);
    // The request came from another window: this one comes to the front.
    showNormal();
    raise();
    activateWindow();
    return 1;
}

// Serves requests from other processes and the one from the program's own command line. A pair
// missing from the list does not stop the lookup: it runs in the pair already chosen, and the
// message names both.
void TovakDialog::ShowRequest(const lexwright::TovakRequest& request) {
    // Without this, an entry edited for an earlier word would stay in the table under the new one.
    m_lastEdited = 0;
    m_sentence =
        request.kind == lexwright::kTovakWordWithSentence ? request.sentence.trimmed() : QString();
    const int index = m_pair->findData(request.languagePair);
    {
        // Changing the index would otherwise start a lookup of the previous word through
        // currentIndexChanged; the one lookup wanted follows at the end, with the new word.
        const QSignalBlocker quiet(m_pair);
        if (index >= 0)
            m_pair->setCurrentIndex(index);
    }
    if (index < 0)
        SetMessage(lark::ResString(lark::IDS_DICTPROG_PAIR_UNKNOWN)
                       .arg(request.languagePair)
                       .arg(m_pair->currentText()));
    else
        SetMessage(QString());
    LookUp(LanguagePair(), request.word);
}

// Opens a direction's lexicon at its first use and keeps the result. A null result is kept as
// well, so a lexicon that failed to open is not tried again while this window lives.
std::shared_ptr<const relay32::Lexicon> TovakDialog::LexiconOf(int direction) {
    auto it = m_lexicons.find(direction);
    if (it == m_lexicons.end()) {
        QString error;
        it =
            m_lexicons
                .emplace(direction, relay32::Lexicon::open(relay32::LexiconPath(direction), &error))
                .first;
    }
    return it->second;
}

// The word must be stored first, because FillLexicons and FillUserEntries take it from m_wordShown
// and not from a parameter.
void TovakDialog::LookUp(int languagePair, const QString& word) {
    // Outer blanks go and inner runs shrink to one: "  look   up " becomes "look up".
    m_wordShown = word.simplified();
    m_word->setText(m_wordShown);
    setWindowTitle(m_wordShown.isEmpty() ? m_programName
                                         : m_wordShown + QStringLiteral(" - ") + m_programName);
    // The sentence, with the word in bold where it stands.
    QString html = m_sentence.toHtmlEscaped();
    if (!m_sentence.isEmpty() && !m_wordShown.isEmpty()) {
        // The position counts characters of the unescaped sentence, so the three pieces are cut
        // first and escaped one by one. For "The Cat sat" and "cat" it is 4, giving "The ", a bold
        // "Cat" and " sat", with the sentence's own capitals kept.
        const qsizetype at = m_sentence.indexOf(m_wordShown, 0, Qt::CaseInsensitive);
        if (at >= 0)
            html = m_sentence.left(at).toHtmlEscaped() + QStringLiteral("<b>") +
                   m_sentence.mid(at, m_wordShown.size()).toHtmlEscaped() + QStringLiteral("</b>") +
                   m_sentence.mid(at + m_wordShown.size()).toHtmlEscaped();
    }
    m_sentenceLabel->setText(html);
    m_sentenceLabel->setVisible(!m_sentence.isEmpty());
    (void)languagePair;
    FillLexicons();
    FillUserEntries();
}

// Adds a row for each key found in each direction of the pair. Rows that only carry a notice are
// disabled, which is how OnAdd tells them from real entries.
void TovakDialog::FillLexicons() {
    m_lexicon->clear();
    const QString lower = m_wordShown.toLower();
    // With no word the tree stays empty, without even the "no entry" row.
    if (lower.isEmpty())
        return;
    const int pair = LanguagePair();
    bool found = false;
    for (int d = 0; d < tonguekit::kDirectionCount; ++d) {
        if (tonguekit::GetReverseLanguagePair(d) != pair)
            continue;
        const auto lex = LexiconOf(d);
        const QString name =
            tonguekit::GetMenuTxt(d, lark::GuiFromResLanguage(lark::ResourceLanguage()));
        if (!lex) {
            auto* row = new QTreeWidgetItem(
                m_lexicon, {name, QString(), lark::ResString(lark::IDS_DICTPROG_NOT_INSTALLED)});
            row->setDisabled(true);
            continue;
        }
        // The form itself, then its base forms.
        const QString language = QString::fromLatin1(tonguekit::GetDirection(d)->source);
        // The order of the keys is the order of the rows: the typed form comes first. Removing
        // duplicates keeps the first of equal keys, so a base form reached in two ways gives one
        // row.
        QStringList keys{lower};
        bool verb = false;
        if (const QString irregular = relay32::IrregularLemma(language, lower, &verb);
            !irregular.isEmpty())
            keys << irregular;
        keys << relay32::LemmaCandidates(language, lower);
        keys.removeDuplicates();
        for (const QString& key : keys) {
            const relay32::EntryView entry = lex->find(key);
            if (!entry.valid())
                continue;
            QStringList senses;
            for (const relay32::SenseView& s : entry.senses)
                senses << SenseText(s);
            QString shown = entry.key;
            // The first letter is raised only when the entry is marked capitalised and not also
            // lowercase: a key "paris" shows as "Paris", but a word marked as both stays as its
            // key is.
            if ((entry.flags & relay32::lexfmt::EntryCapitalised) &&
                !(entry.flags & relay32::lexfmt::EntryLowercase))
                shown = shown.left(1).toUpper() + shown.mid(1);
            auto* row = new QTreeWidgetItem(
                m_lexicon, {name, shown, senses.join(QStringLiteral("; ")), PosText(entry.pos)});
            // a tool tip reads markup: the senses are shown as written
            row->setToolTip(2, Qt::convertFromPlainText(senses.join(u'\n')));
            // OnAdd reads the direction back from here to choose the side for a new entry.
            row->setData(0, Qt::UserRole, d);
            found = true;
        }
    }
    // Directions that are not installed do not count as found, so their rows can be followed by
    // this one.
    if (!found) {
        auto* row = new QTreeWidgetItem(
            m_lexicon,
            {QString(), QString(), lark::ResString(lark::IDS_DICTPROG_NO_ENTRY).arg(m_wordShown)});
        row->setDisabled(true);
    }
    for (int c = 0; c < 2; ++c)
        m_lexicon->resizeColumnToContents(c);
}

// Rebuilds m_entries and the table together. Pointers from SelectedEntry into the old list are no
// longer valid afterwards.
void TovakDialog::FillUserEntries() {
    const int pair = LanguagePair();
    m_user->setHorizontalHeaderLabels(
        {lark::ResString(lark::IDS_DICT_WORD_COLUMN).arg(lexwright::WordLanguage(pair)),
         lark::ResString(lark::IDS_DICT_TRANSLATION_COLUMN).arg(lexwright::ReadingLanguage(pair)),
         lark::ResString(lark::IDS_DICT_POS_COLUMN),
         lark::ResString(lark::IDS_DICT_SUBJECT_COLUMN)});
    m_entries.clear();
    if (m_dictionary.IsOpen()) {
        if (m_showAll->isChecked()) {
            m_entries = m_dictionary.Entries(pair);
        } else if (!m_wordShown.isEmpty()) {
            // The word may be of either language of the pair.
            m_entries = m_dictionary.Lookup(pair, m_wordShown);
            // An entry can match on both sides. Those found by word come first, and the ids keep
            // the second search from adding the same entry again.
            QSet<qint64> seen;
            for (const lexwright::UserEntry& e : m_entries)
                seen.insert(e.id);
            for (const lexwright::UserEntry& e : m_dictionary.LookupReading(pair, m_wordShown))
                if (!seen.contains(e.id))
                    m_entries.append(e);
        }
    }
    // The entry just made or changed stays in sight, whatever word is shown.
    if (m_lastEdited > 0 && m_dictionary.IsOpen() &&
        std::none_of(m_entries.begin(), m_entries.end(),
                     [this](const lexwright::UserEntry& e) { return e.id == m_lastEdited; }))
        for (const lexwright::UserEntry& e : m_dictionary.Entries(pair))
            if (e.id == m_lastEdited)
                m_entries.append(e);
    // Old rows beyond the new count go here, which can change the selection and call UpdateButtons
    // while m_entries is already the new list.
    m_user->setRowCount(int(m_entries.size()));
    for (int r = 0; r < m_entries.size(); ++r) {
        const lexwright::UserEntry& e = m_entries[r];
        const QString cells[] = {e.word, e.reading, lexwright::PartOfSpeechText(e.partOfSpeech),
                                 lexwright::SubjectAreaText(e.subjectArea)};
        // The table owns its items and deletes the one a cell held before.
        for (int c = 0; c < 4; ++c)
            m_user->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!m_entries.isEmpty())
        m_user->selectRow(0);
    // Called directly because the selection signal does not cover every case: opening a dictionary
    // without matching entries changes no selection, yet Add must become available.
    UpdateButtons();
}

// Add needs only a writable open dictionary; Change and Delete need a selected entry as well.
void TovakDialog::UpdateButtons() {
    const bool open = m_dictionary.IsOpen() && !m_dictionary.IsReadOnly();
    m_add->setEnabled(open);
    m_change->setEnabled(open && SelectedEntry());
    m_delete->setEnabled(open && SelectedEntry());
}

// The pointer leads into m_entries and lasts only until the next FillUserEntries. Null means that
// nothing is selected.
const lexwright::UserEntry* TovakDialog::SelectedEntry() const {
    const QList<QTableWidgetItem*> items = m_user->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int row = items.front()->row();
    // The range check guards the moment in FillUserEntries when the table still has more rows than
    // the new list.
    return row >= 0 && row < m_entries.size() ? &m_entries[row] : nullptr;
}

void TovakDialog::OnAdd() {
    if (!m_dictionary.IsOpen())
        return;
    lexwright::UserEntry entry;
    entry.languagePair = LanguagePair();
    // The word goes on the side of the language whose lexicon knows it.
    bool forward = false, reverse = false;
    // Takes the evidence from the rows of the last lookup: each real row tells by its direction
    // whether the word was found as a source or as a target word.
    for (int i = 0; i < m_lexicon->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_lexicon->topLevelItem(i);
        if (row->isDisabled())
            continue;
        const bool source =
            lexwright::UserDictionary::WordIsSource(row->data(0, Qt::UserRole).toInt());
        forward = forward || source;
        reverse = reverse || !source;
    }
    // Only a word found solely on the reverse side goes into the reading. Found on both sides, or
    // on neither, it goes into the word field.
    const bool reverseOnly = reverse && !forward;
    (reverseOnly ? entry.reading : entry.word) = m_wordShown;
    // When the dialog returns false, message, table and m_lastEdited stay as they were.
    if (!lexwright::EditUserEntry(this, m_dictionary, entry))
        return;
    m_lastEdited = entry.id;
    SetMessage(lark::ResString(lark::IDS_DICTPROG_ENTRY_ADDED).arg(entry.word, entry.reading));
    FillUserEntries();
}

// A double click on a row comes here without passing the Change button, so the selection is tested
// again.
void TovakDialog::OnChange() {
    const lexwright::UserEntry* selected = SelectedEntry();
    if (!selected || !m_dictionary.IsOpen())
        return;
    // The dialog works on a copy, so the list behind the table keeps its old values until the
    // refill.
    lexwright::UserEntry entry = *selected;
    if (!lexwright::EditUserEntry(this, m_dictionary, entry))
        return;
    m_lastEdited = entry.id;
    SetMessage(lark::ResString(lark::IDS_DICTPROG_ENTRY_CHANGED).arg(entry.word, entry.reading));
    FillUserEntries();
}

void TovakDialog::OnDelete() {
    const lexwright::UserEntry* selected = SelectedEntry();
    if (!selected || !m_dictionary.IsOpen())
        return;
    // Copied because a request arriving while the question is open can rebuild m_entries; the
    // entry removed is then still the one the question named.
    const lexwright::UserEntry entry = *selected;
    if (lark::MessageBox(
            lark::ResString(lark::IDS_DICTPROG_DELETE_QUESTION).arg(entry.word, entry.reading),
            m_programName, lark::MB_YESNO | lark::MB_ICONQUESTION, this) != lark::IDYES)
        return;
    QString error;
    if (!m_dictionary.Remove(entry.id, &error))
        SetMessage(error);
    else
        SetMessage(
            lark::ResString(lark::IDS_DICTPROG_ENTRY_DELETED).arg(entry.word, entry.reading));
    // Runs after a failed removal too, so the table shows what the dictionary really holds.
    FillUserEntries();
}

} // namespace tovak
