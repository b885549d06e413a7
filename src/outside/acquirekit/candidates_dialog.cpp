/*
 * Shows a run's ranked candidates as table rows and writes the checked ones to the user
 * dictionary. AddCandidates merges new candidates into m_list, which ranks them again, and Fill
 * then rebuilds the table from that list. Between calls, table row n stands for item n of m_list,
 * and TakeEdits and AcceptChecked pair cells with candidates by that number alone. Edited cells
 * must therefore be read back before the list is re-ranked or shortened, and the table filled
 * again afterwards.
 */
#include "outside/acquirekit/candidates_dialog.h"

#include "outside/lexwright/user_dictionary.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace acquirekit {

// The labels and the table are children of the dialog, so Qt deletes them with it and the member
// pointers own nothing. The headings are looked up once here, so they keep the language given at
// construction.
CDictCandidatesDialog::CDictCandidatesDialog(int guiLang, QWidget* parent)
    : QDialog(parent), m_guiLang(guiLang) {
    setObjectName(QStringLiteral("DictCandidatesDialog"));
    setWindowTitle(Text(lark::IDS_CANDIDATES_TITLE));
    auto* layout = new QVBoxLayout(this);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("CandidatesProgress"));
    layout->addWidget(m_progress);
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("CandidatesTable"));
    m_table->setHorizontalHeaderLabels(
        {Text(lark::IDS_CANDIDATES_SOURCE), Text(lark::IDS_CANDIDATES_TRANSLATION),
         Text(lark::IDS_CANDIDATES_PART_SPEECH), Text(lark::IDS_CANDIDATES_KIND),
         Text(lark::IDS_CANDIDATES_COUNT)});
    // The two text columns share the width that the other columns leave over.
    m_table->horizontalHeader()->setSectionResizeMode(ColSource, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(ColTarget, QHeaderView::Stretch);
    // The short columns as wide as their headings and entries need.
    for (int c = 0; c < ColumnCount; ++c)
        if (c != ColSource && c != ColTarget)
            m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CandidatesStatus"));
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(this);
    // An ActionRole button neither accepts nor rejects the dialog, so it stays open and more rows
    // can be taken.
    auto* accept =
        buttons->addButton(Text(lark::IDS_CANDIDATES_ADD_CHECKED), QDialogButtonBox::ActionRole);
    accept->setObjectName(QStringLiteral("AcceptButton"));
    auto* close = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(accept, &QPushButton::clicked, this, [this] { AcceptChecked(); });
    // The button goes through close() so that closeEvent runs and marks the dialog as closed.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Edits of a cell are kept in the candidate at once, so that the ranking
    // that follows the next sentence does not undo them.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) {
        if (!m_filling)
            TakeEdits();
    });
    resize(720, 440);
}

QString CDictCandidatesDialog::Text(int id) const {
    return lark::ResString(id, lark::ResLanguageFromGui(m_guiLang));
}

// The label is left alone here; it changes with the next SetLast, so the total has to be set
// first.
void CDictCandidatesDialog::SetTotal(long count) {
    m_total = count;
    m_last = 0;
}

void CDictCandidatesDialog::SetLast(long number) {
    m_last = number;
    // The first arg() fills the lowest-numbered placeholder: with a total of 12, SetLast(3) puts 3
    // there and 12 in the next. Without a total the label is emptied.
    m_progress->setText(m_total > 0 ? Text(lark::IDS_CANDIDATES_PROGRESS).arg(m_last).arg(m_total)
                                    : QString());
}

int CDictCandidatesDialog::AddCandidates(const QList<Candidate>& found) {
    // This must come before Add, which sorts the list: afterwards the old rows would write their
    // texts into the wrong candidates.
    TakeEdits();
    const int added = m_list.Add(found);
    Fill();
    return added;
}

// Cell edits are not read back, as their candidates are dropped anyway. The direction, the
// progress counts and the closed flag stay as they are.
void CDictCandidatesDialog::Reset() {
    m_list.Clear();
    m_status->clear();
    Fill();
}

void CDictCandidatesDialog::Fill() {
    // Placing an item raises itemChanged. Without this flag TakeEdits would run on a half-built
    // row, whose translation and part-of-speech items are still null.
    m_filling = true;
    m_table->setRowCount(0);
    // The order must follow the values of Candidate::Kind, which index this list: a WordByWord
    // candidate (2) gets the third text.
    const QStringList kinds = {Text(lark::IDS_CANDIDATES_UNKNOWN),
                               Text(lark::IDS_CANDIDATES_COMPOUND),
                               Text(lark::IDS_CANDIDATES_WORD_BY_WORD)};
    for (const Candidate& c : m_list.Items()) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* source = new QTableWidgetItem(c.source);
        // The source cell carries the row's check box and cannot be edited. The translation and
        // part-of-speech cells keep the default flags, so the user can correct them.
        source->setFlags((source->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        source->setCheckState(Qt::Unchecked);
        m_table->setItem(row, ColSource, source);
        m_table->setItem(row, ColTarget, new QTableWidgetItem(c.target));
        m_table->setItem(row, ColPos, new QTableWidgetItem(c.partOfSpeech));
        for (int col : {int(ColKind), int(ColCount)}) {
            auto* item = new QTableWidgetItem(col == ColKind ? kinds.value(c.kind)
                                                             : QString::number(c.count));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(row, col, item);
        }
    }
    m_filling = false;
}

void CDictCandidatesDialog::TakeEdits() {
    QList<Candidate>& items = const_cast<QList<Candidate>&>(m_list.Items());
    // Both bounds are checked because the table and the list may differ in length. The list is not
    // ranked again here, so rows keep their places while the user types.
    for (int row = 0; row < m_table->rowCount() && row < items.size(); ++row) {
        items[row].target = m_table->item(row, ColTarget)->text().trimmed();
        items[row].partOfSpeech = m_table->item(row, ColPos)->text().trimmed();
    }
}

void CDictCandidatesDialog::SetChecked(int row, bool on) {
    // A row outside the table has no item and is ignored.
    if (QTableWidgetItem* item = m_table->item(row, ColSource))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int CDictCandidatesDialog::AcceptChecked() {
    TakeEdits();
    // Row numbers are gathered in ascending order, which the removal loop below depends on.
    QList<int> rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, ColSource)->checkState() == Qt::Checked)
            rows << row;
    if (rows.isEmpty())
        return 0;
    // All checked rows are tested before the store is opened, so one missing translation means
    // that nothing is written.
    for (int row : rows)
        if (m_list.Items()[row].target.isEmpty()) {
            lark::MessageBox(
                Text(lark::IDS_CANDIDATES_ENTER_TRANSLATION).arg(m_list.Items()[row].source),
                QStringLiteral("Larkspire"), lark::MB_OK | lark::MB_ICONEXCLAMATION, this);
            return 0;
        }
    lexwright::UserDictionary store;
    QString error;
    const QString path =
        m_dictionaryPath.isEmpty() ? lexwright::UserDictionary::DefaultPath() : m_dictionaryPath;
    if (!store.Open(path, &error)) {
        lark::MessageBox(Text(lark::IDS_CANDIDATES_DICTIONARY_NOT_OPENED).arg(error),
                         QStringLiteral("Larkspire"), lark::MB_OK | lark::MB_ICONEXCLAMATION, this);
        return 0;
    }
    const int pair = tonguekit::GetReverseLanguagePair(m_direction);
    int taken = 0;
    // Going from the last row to the first keeps the remaining numbers right. With rows 1 and 3
    // checked, removing 3 leaves 1 in place, while removing 1 first would move the other candidate
    // to 2.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const Candidate& c = m_list.Items()[rows[i]];
        lexwright::UserEntry entry;
        entry.languagePair = pair;
        // The store keeps the pair's first direction: the other one turns
        // the candidate round.
        const bool wordIsSource = lexwright::UserDictionary::WordIsSource(m_direction);
        // For source "Hund" and target "dog", the word is "Hund" when the source side is the word
        // side, otherwise "dog" with "Hund" as its reading.
        entry.word = wordIsSource ? c.source : c.target;
        entry.reading = wordIsSource ? c.target : c.source;
        entry.partOfSpeech = c.partOfSpeech;
        if (!store.Add(entry, &error)) {
            lark::MessageBox(Text(lark::IDS_CANDIDATES_NOT_STORED).arg(c.source, error),
                             QStringLiteral("Larkspire"), lark::MB_OK | lark::MB_ICONEXCLAMATION,
                             this);
            // A refused entry stays in the list and the remaining rows are still tried.
            continue;
        }
        // c refers into the list, so it must not be used after this removal.
        m_list.RemoveAt(rows[i]);
        ++taken;
    }
    Fill();
    m_status->setText(Text(lark::IDS_CANDIDATES_ADDED).arg(taken));
    return taken;
}

void CDictCandidatesDialog::ShowNoDictionary() {
    m_status->setText(Text(lark::IDS_CANDIDATES_NO_LEXICON));
}

void CDictCandidatesDialog::closeEvent(QCloseEvent* event) {
    // Any close event sets the flag, whether it comes from the user or from a call of close(). It
    // stays set until ClearClosed.
    m_closed = true;
    QDialog::closeEvent(event);
}

} // namespace acquirekit
