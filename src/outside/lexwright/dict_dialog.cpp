/*
 * Runs one modeless window in which the entries of the user dictionary are looked up, added,
 * changed and deleted. StartDictDlg creates the window or reuses the open one; its Show method
 * settles the language pair and lookup direction, opens the dictionary and calls Fill, which
 * searches both language sides and rebuilds the table. Edits go to the dictionary first and then
 * through Fill again, so the table shows what is stored. The colours live outside the window and
 * therefore outlast it.
 */
#include "outside/lexwright/dict_dialog.h"

#include "outside/lexwright/filter.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/lexwright/user_entry_dialog.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

namespace lexwright {

namespace {

// The editor's own help page.
constexpr int kDictDialogHelpContext = 0x20000 + 169;

// A default-constructed QColor is invalid, which ApplyColors takes as "leave this palette entry
// alone"; first is the window background, second the background of the input fields and the table.
struct Colors {
    QColor first, second;
};
Colors& colors() {
    static Colors c;
    return c;
}

// The editor window. Table row r shows m_rows[r], and the selection is resolved through that
// match, so both may only be rebuilt together, as Fill does.
class DictEditor : public QDialog {
public:
    explicit DictEditor(QWidget* owner) : QDialog(owner) {
        setObjectName(QStringLiteral("LexwrightDictEditor"));
        setProperty("larkHelpContext", kDictDialogHelpContext); // F1: the editor's own page
        setModal(false);
        // Closing destroys the window, which also resets the QPointer in editor(); the next start
        // then builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(lark::ResString(lark::IDS_DICT_TITLE));
        auto* form = new QFormLayout(this);
        m_word = new QLineEdit(this);
        m_word->setObjectName(QStringLiteral("entry"));
        form->addRow(lark::ResString(lark::IDS_DICT_ENTRY_LABEL), m_word);
        m_entries = new QTableWidget(0, 4, this);
        m_entries->setObjectName(QStringLiteral("entries"));
        m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
        m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_entries->verticalHeader()->hide();
        m_entries->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_entries->setMinimumSize(460, 160);
        form->addRow(m_entries);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("status"));
        m_status->setTextFormat(Qt::PlainText); // it quotes entries
        m_status->setWordWrap(true);
        form->addRow(m_status);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        // The action role neither accepts nor rejects the dialog, so the window stays open after
        // each of these three buttons.
        m_add =
            buttons->addButton(lark::ResString(lark::IDS_DICT_ADD), QDialogButtonBox::ActionRole);
        m_add->setObjectName(QStringLiteral("add"));
        m_change = buttons->addButton(lark::ResString(lark::IDS_DICT_CHANGE),
                                      QDialogButtonBox::ActionRole);
        m_change->setObjectName(QStringLiteral("change"));
        m_delete = buttons->addButton(lark::ResString(lark::IDS_DICT_DELETE),
                                      QDialogButtonBox::ActionRole);
        m_delete->setObjectName(QStringLiteral("delete"));
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        // textEdited fires for typing but not for setText, which is why Show has to call Fill
        // itself.
        connect(m_word, &QLineEdit::textEdited, this, [this] { Fill(); });
        connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
        connect(m_change, &QPushButton::clicked, this, [this] { Change(); });
        connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
        connect(m_entries, &QTableWidget::itemSelectionChanged, this, [this] { Buttons(); });
        connect(m_entries, &QTableWidget::cellDoubleClicked, this, [this] { Change(); });
        // Picks up colours that were set while no editor was open.
        ApplyColors();
        RegisterWindow(this);
    }
    ~DictEditor() override { UnregisterWindow(this); }

    // Points the window at a word and may be called again on an open window. The pair and the
    // direction must be set before Fill, which uses both for its headings and lookups.
    void Show(int translator, const QString& word) {
        const int direction = relay32::GetTranslatorDirection(translator);
        m_pair = tonguekit::GetReverseLanguagePair(direction);
        // A negative direction counts as forward, and WordIsSource is then not asked.
        m_forward = direction < 0 || UserDictionary::WordIsSource(direction);
        // An open dictionary is kept between calls and reopened only when the default path has
        // changed.
        if (!m_dictionary.IsOpen() || m_dictionary.Path() != UserDictionary::DefaultPath()) {
            QString error;
            m_dictionary.Open(UserDictionary::DefaultPath(), &error);
            m_status->setText(error);
        }
        m_word->setText(word);
        m_word->selectAll();
        Fill();
    }
    QString Word() const { return m_word->text(); }

    void ApplyColors() {
        const Colors& c = colors();
        QPalette p = palette();
        if (c.first.isValid())
            p.setColor(QPalette::Window, c.first);
        if (c.second.isValid())
            p.setColor(QPalette::Base, c.second);
        setPalette(p);
    }

private:
    // Runs on each edit of the word as well as after changes to the dictionary. A blank word, a
    // closed dictionary or a negative pair leaves the table empty.
    void Fill() {
        // Set on each run because a reused window may have been given another language pair.
        m_entries->setHorizontalHeaderLabels(
            {lark::ResString(lark::IDS_DICT_WORD_COLUMN).arg(WordLanguage(m_pair)),
             lark::ResString(lark::IDS_DICT_TRANSLATION_COLUMN).arg(ReadingLanguage(m_pair)),
             lark::ResString(lark::IDS_DICT_POS_COLUMN),
             lark::ResString(lark::IDS_DICT_SUBJECT_COLUMN)});
        // The columns share the width evenly: the widest heading decides
        // how wide the table must be for none of them to be cut.
        int widest = 0;
        for (int c = 0; c < m_entries->columnCount(); ++c)
            if (const QTableWidgetItem* h = m_entries->horizontalHeaderItem(c))
                widest =
                    qMax(widest,
                         m_entries->horizontalHeader()->fontMetrics().horizontalAdvance(h->text()));
        // With a widest heading of 150 pixels and a frame of 1, this gives (150 + 16) * 4 + 2 + 2
        // = 668; at 90 pixels the sum is only 428, so the minimum of 460 holds.
        m_entries->setMinimumWidth(
            qMax(460, (widest + 16) * m_entries->columnCount() + 2 * m_entries->frameWidth() + 2));
        m_rows.clear();
        const QString word = m_word->text();
        if (m_dictionary.IsOpen() && m_pair >= 0 && !word.trimmed().isEmpty()) {
            // The source-language side first: that is what the editor was opened at.
            m_rows = m_forward ? m_dictionary.Lookup(m_pair, word)
                               : m_dictionary.LookupReading(m_pair, word);
            // An entry whose word and reading both match is found by both lookups; its id keeps it
            // from being listed twice.
            QSet<qint64> seen;
            for (const UserEntry& e : m_rows)
                seen.insert(e.id);
            const QList<UserEntry> other = m_forward ? m_dictionary.LookupReading(m_pair, word)
                                                     : m_dictionary.Lookup(m_pair, word);
            for (const UserEntry& e : other)
                if (!seen.contains(e.id))
                    m_rows.append(e);
        }
        m_entries->setRowCount(int(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r) {
            const UserEntry& e = m_rows[r];
            const QString cells[] = {e.word, e.reading, PartOfSpeechText(e.partOfSpeech),
                                     SubjectAreaText(e.subjectArea)};
            for (int c = 0; c < 4; ++c)
                m_entries->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        if (!m_rows.isEmpty())
            m_entries->selectRow(0);
        // Called directly because an empty result selects nothing, and the buttons must still
        // follow the new state.
        Buttons();
    }
    // The pointer leads into m_rows and is valid only until the next Fill; null when nothing is
    // selected. Rows are selected whole and singly, so the first item is enough to tell the row.
    const UserEntry* Selected() const {
        const QList<QTableWidgetItem*> items = m_entries->selectedItems();
        const int row = items.isEmpty() ? -1 : items.front()->row();
        return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
    }
    void Buttons() {
        const bool writable = m_dictionary.IsOpen() && !m_dictionary.IsReadOnly() && m_pair >= 0;
        m_add->setEnabled(writable);
        m_change->setEnabled(writable && Selected());
        m_delete->setEnabled(writable && Selected());
    }
    // The typed text goes to the side the editor was opened at: into word when m_forward is set,
    // otherwise into reading. The table is refilled only if EditUserEntry reports success.
    void Add() {
        UserEntry e;
        e.languagePair = m_pair;
        (m_forward ? e.word : e.reading) = m_word->text().trimmed();
        if (EditUserEntry(this, m_dictionary, e))
            Fill();
    }
    void Change() {
        const UserEntry* selected = Selected();
        if (!selected)
            return;
        // Edits a copy, so the listed row stays as it is when the edit is not confirmed.
        UserEntry e = *selected;
        if (EditUserEntry(this, m_dictionary, e))
            Fill();
    }
    void Delete() {
        const UserEntry* selected = Selected();
        if (!selected)
            return;
        // Copied like this because Fill rebuilds m_rows and would leave the selected pointer
        // dangling.
        const UserEntry e = *selected;
        QString error;
        // Fill does not touch the status label, so the message remains visible after the refill.
        if (!m_dictionary.Remove(e.id, &error))
            m_status->setText(error);
        Fill();
    }

    QLineEdit* m_word;
    QTableWidget* m_entries;
    QLabel* m_status;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
    UserDictionary m_dictionary;
    QList<UserEntry> m_rows;
    // Negative means no usable language pair: lookups are skipped and the editing buttons
    // disabled.
    int m_pair = -1;
    bool m_forward = true;
};

// The pointer turns null by itself when the window is destroyed, whether by closing or together
// with its owner.
QPointer<DictEditor>& editor() {
    static QPointer<DictEditor> open;
    return open;
}

} // namespace

// Returns -1 for a blank word, without opening or changing a window, and 0 otherwise. The owner
// matters only when the window is created; an open editor keeps its first one.
int StartDictDlg(int translator, int dictionary, int mode, QWidget* owner, const QString& word) {
    (void)dictionary;
    (void)mode;
    if (word.trimmed().isEmpty())
        return -1;
    QPointer<DictEditor>& open = editor();
    if (!open)
        open = new DictEditor(owner);
    // Filled before it is shown, so a new window does not appear empty.
    open->Show(translator, word.trimmed());
    open->show();
    // An editor that is already visible may lie behind other windows, and show() alone would not
    // bring it forward.
    open->raise();
    open->activateWindow();
    return 0;
}

int StartDictDlgExt(int translator, int dictionary, int mode, QWidget* owner, const QString& word) {
    return StartDictDlg(translator, dictionary, mode, owner, word);
}

void SetUserColors(const QColor& first, const QColor& second) {
    // Stored first, since ApplyColors reads the shared colours rather than taking arguments.
    colors() = {first, second};
    if (QPointer<DictEditor>& open = editor())
        open->ApplyColors();
}

void StopDictDlg(int translator) {
    (void)translator;
    if (QPointer<DictEditor>& open = editor())
        open->close();
}

QWidget* DictDlgWindow() {
    return editor().data();
}

// Gives the text as it stands in the input field, including later typing, or an empty string when
// no editor exists.
QString DictDlgWord() {
    const QPointer<DictEditor>& open = editor();
    return open ? open->Word() : QString();
}

} // namespace lexwright
