/*
 * Lists the idioms of one translation direction in a modeless window and searches them as the user
 * types. SYBKShowDlg reuses the open window while the direction stays the same and replaces it
 * otherwise, since a window's direction is fixed at construction. Each search asks the direction's
 * IdiomTable again and refills the list, so the dialog keeps no hits of its own. The window is
 * registered with the library's filter when it is created.
 */
#include "outside/sayingsbook/idiom_dialog.h"

#include "outside/sayingsbook/filter.h"
#include "outside/sayseek/idiom_table.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sayingsbook {

namespace {

// The QPointer turns null by itself when the window is deleted, by its own closing or with its
// parent frame, so a non-null value is a live window.
QPointer<CIdiomDialog>& dialog() {
    static QPointer<CIdiomDialog> d;
    return d;
}

QString tr2(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

// The lowest share of an idiom's keys a searched text must hold for the
// idiom to be listed.
constexpr int kSearchThreshold = 30;

} // namespace

CIdiomDialog::CIdiomDialog(int direction, int guiLang, QWidget* parent)
    : QDialog(parent), m_direction(direction) {
    setObjectName(QStringLiteral("IdiomDialog"));
    setWindowTitle(tr2(guiLang, lark::IDS_IDIOMS_TITLE));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr2(guiLang, lark::IDS_IDIOMS_SEARCH), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("IdiomSearch"));
    layout->addWidget(m_search);
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("IdiomList"));
    m_list->setHorizontalHeaderLabels({tr2(guiLang, lark::IDS_IDIOMS_IDIOM),
                                       tr2(guiLang, lark::IDS_CANDIDATES_TRANSLATION),
                                       QStringLiteral("%")});
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { Search(t); });
    resize(640, 420);
}

int CIdiomDialog::Search(const QString& text) {
    const sayseek::IdiomTable* table = sayseek::IdiomTable::ForPair(m_direction);
    m_list->setRowCount(0);
    if (!table)
        return 0;
    QList<sayseek::IdiomHit> hits;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        for (const auto& e : table->Entries())
            hits.append({e.idiom, e.translation, 0});
    } else {
        // On a single word this finds only one-key idioms, because Find wants two matched keys for
        // longer ones.
        hits = table->Find(t, kSearchThreshold);
        // A single word also finds the idioms it belongs to.
        QSet<QString> listed;
        for (const auto& h : hits)
            listed.insert(h.idiom);
        // These hits go behind the sorted ones and ignore the threshold: one exact word of a
        // four-key idiom is listed with 25 %.
        if (sayseek::IdiomTable::Tokenize(t).size() == 1)
            for (const auto& h : table->FindWord(t))
                if (!listed.contains(h.idiom))
                    hits.append(h);
    }
    for (const auto& h : hits) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        m_list->setItem(row, 0, new QTableWidgetItem(h.idiom));
        m_list->setItem(row, 1, new QTableWidgetItem(h.translation));
        // The entries of an empty search carry 0, which leaves the cell blank.
        m_list->setItem(
            row, 2,
            new QTableWidgetItem(h.percentage > 0 ? QString::number(h.percentage) : QString()));
    }
    return int(hits.size());
}

int SYBKShowDlg(int direction, int guiLang, QWidget* frame, const QString& text, int) {
    if (!sayseek::IdiomTable::ForPair(direction))
        return 1;
    QPointer<CIdiomDialog>& d = dialog();
    if (d && d->Direction() != direction) {
        UnregisterWindow(d);
        d->close();
        // With WA_DeleteOnClose, close() only schedules the deletion; deleting at once clears the
        // QPointer, so the test below creates the new window.
        delete d;
    }
    if (!d) {
        d = new CIdiomDialog(direction, guiLang, frame);
        d->setAttribute(Qt::WA_DeleteOnClose);
        RegisterWindow(d);
    }
    d->SearchField()->setText(text);
    // setText emits textChanged only when the text differs, so a new window opened with an empty
    // text would stay unfilled without this call.
    d->Search(text);
    d->show();
    d->raise();
    d->activateWindow();
    return 0;
}

QDialog* IdiomDialogWindow() {
    return dialog();
}

void SYBKCloseDlg() {
    QPointer<CIdiomDialog>& d = dialog();
    if (!d)
        return;
    UnregisterWindow(d);
    d->close();
    delete d;
}

} // namespace sayingsbook
