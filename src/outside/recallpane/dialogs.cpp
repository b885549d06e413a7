/*
 * Builds the dialogs of the archive library by hand from Qt widgets and carries out what they ask
 * for: look-up, settings, import and export, merging and inverting of exchange files. Each
 * constructor fills its controls, and the OK button leads to the dialog's own accept(), which does
 * the work and calls QDialog::accept() only after it succeeded, so that a failure leaves the
 * dialog open with the input intact. Import, export and merge work on the main archive of the
 * shared ArchiveSet. The settings dialog instead reads and writes the INI files and then has the
 * shared set reloaded.
 */
#include "outside/recallpane/dialogs.h"

#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/archive_set.h"
#include "outside/recallpane/exchange.h"
#include "outside/recallpane/recallpane.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace recallpane {

namespace detail {
ArchiveSet& ArchivesOfLibrary();
void ReloadArchives();
void Insert(int side, const QString& text);
int GuiLang();
} // namespace detail

namespace {

// A text of the string tables in the interface language.
QString L(int id) {
    // The language is asked for at each call, but the dialogs set their texts in the constructor,
    // so an open dialog keeps the language it was built with.
    return lark::ResString(id, lark::ResLanguageFromGui(detail::GuiLang()));
}

// A count with the text of its plural form ("1 sentence pair", "2 sentence pairs").
QString Count(int oneId, int manyId, qint64 count) {
    return lark::ResPlural(oneId, manyId, count, lark::ResLanguageFromGui(detail::GuiLang()));
}

QString Caption() {
    return L(lark::IDS_ARCHIVE_CAPTION);
}

void Tell(QWidget* parent, const QString& text, bool error) {
    lark::MessageBox(text, Caption(), error ? lark::MB_ICONEXCLAMATION : lark::MB_ICONINFORMATION,
                     parent);
}

// Lists the directions 0 to 7 in order, so index and stored value are the same number. An
// out-of-range start value is clamped: -1 selects 0 and 9 selects 7. The accept() methods read the
// direction back through currentData().
QComboBox* DirectionBox(QWidget* parent, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("direction"));
    for (int d = 0; d < 8; ++d)
        box->addItem(SourceLangOf(d) + QStringLiteral(" → ") + TargetLangOf(d), d);
    box->setCurrentIndex(std::clamp(current, 0, 7));
    return box;
}

// Adds a form row with a path field and its browse button and returns the field; parent owns the
// widgets. The path may also be typed, so callers must trim it and handle an empty one themselves.
QLineEdit* FileField(QWidget* parent, QFormLayout* form, const QString& label, const QString& name,
                     bool save) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* browse = new QPushButton(L(lark::IDS_ARCHIVE_BROWSE), parent);
    QObject::connect(browse, &QPushButton::clicked, parent, [parent, edit, save] {
        const QString filter = L(lark::IDS_ARCHIVE_FILE_FILTER);
        const QString path =
            save ? QFileDialog::getSaveFileName(parent, QString(), edit->text(), filter)
                 : QFileDialog::getOpenFileName(parent, QString(), edit->text(), filter);
        // A cancelled file dialog returns an empty path; the text already in the field is then
        // kept.
        if (!path.isEmpty())
            edit->setText(path);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    form->addRow(label, row);
    return edit;
}

// QDialog::accept is virtual, so OK runs the override of the dialog passed in. An override that
// returns early therefore keeps its dialog open.
QDialogButtonBox* Buttons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Gives every pair the direction chosen by the caller and packs the extra fields of the exchange
// pair into the details. The export in TransferDialog::accept goes the opposite way with
// TakePairDetails.
std::vector<Pair> ToPairs(const ExchangeFile& file, int direction) {
    std::vector<Pair> pairs;
    pairs.reserve(file.pairs.size());
    for (const ExchangePair& p : file.pairs)
        pairs.push_back({0, direction, p.source, p.target, PairDetails(p)});
    return pairs;
}

} // namespace

// ---------------------------------------------------------------------------

LookUpDialog::LookUpDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recallpaneLookUp"));
    setWindowTitle(L(lark::IDS_ARCHIVE_LOOKUP_TITLE));
    m_query = new QLineEdit(this);
    m_query->setObjectName(QStringLiteral("query"));
    auto* search = new QPushButton(L(lark::IDS_ARCHIVE_SEARCH), this);
    search->setObjectName(QStringLiteral("search"));
    m_matches = new QTreeWidget(this);
    m_matches->setObjectName(QStringLiteral("matches"));
    m_matches->setRootIsDecorated(false);
    m_matches->setHeaderLabels({L(lark::IDS_ARCHIVE_SCORE), L(lark::IDS_ARCHIVE_SOURCE),
                                L(lark::IDS_ARCHIVE_TRANSLATION),
                                L(lark::IDS_ARCHIVE_NAME_COLUMN)});
    // The score and the archive as wide as they need, the two sentences
    // sharing the rest of the width; a sentence too long for its column
    // shows whole as the entry's tip.
    QHeaderView* header = m_matches->header();
    // A tree's header stretches its last column by default, which would take width from the two
    // sentence columns.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    auto* take = new QPushButton(L(lark::IDS_ARCHIVE_TAKE), this);
    take->setObjectName(QStringLiteral("take"));
    auto* close = new QPushButton(L(lark::IDS_ARCHIVE_CLOSE), this);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });
    connect(m_query, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(take, &QPushButton::clicked, this, [this] { Take(); });
    // The signal's item and column are not needed: Take works on the current item, as it does for
    // the button.
    connect(m_matches, &QTreeWidget::itemDoubleClicked, this, [this] { Take(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* top = new QHBoxLayout;
    top->addWidget(m_query, 1);
    top->addWidget(search);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(take);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_matches, 1);
    layout->addLayout(bottom);
    resize(640, 320);
}

// The side must be stored before Search runs, since it selects the kind of search. The font is set
// on the result list alone, so that the sentences appear in the font the caller passes.
void LookUpDialog::SetQuery(const QString& text, int side, const QFont& font) {
    m_side = side;
    m_query->setText(text);
    m_matches->setFont(font);
    Search();
}

void LookUpDialog::Search() {
    // Cleared before the query is checked, so an empty query leaves an empty list and not the
    // results of the previous one.
    m_matches->clear();
    const QString text = m_query->text().trimmed();
    if (text.isEmpty())
        return;
    std::vector<Match> found;
    // Side 2 asks for scored matches of the whole text. Any other side is handed to each open
    // archive, which looks for pairs containing the text on that side.
    if (m_side == 2) {
        found = FindMatches(text, 50, 10);
    } else {
        // Results are gathered archive by archive, the main one first if it is open, and are not
        // sorted by score across archives.
        for (const auto& [name, db] : detail::ArchivesOfLibrary().Open())
            for (Match m : db->FindContaining(CurrentDirection(), text, m_side, 50)) {
                // The loop variable is a copy so that the archive's name can be written into it
                // for the last column.
                m.archive = name;
                found.push_back(m);
            }
    }
    for (const Match& m : found) {
        auto* item = new QTreeWidgetItem(
            m_matches, {QString::number(m.score), m.pair.source, m.pair.target, m.archive});
        // The list shows the pair as stored; the document takes its text.
        item->setData(0, Qt::UserRole, TargetAsText(m.pair.target, m.pair.details));
        item->setToolTip(1, m.pair.source);
        item->setToolTip(2, m.pair.target);
    }
    // Selecting the first match lets Take work at once, without a click in the list.
    if (m_matches->topLevelItemCount() > 0)
        m_matches->setCurrentItem(m_matches->topLevelItem(0));
}

// Inserts the text that Search stored with the entry, not the one in the column, as the two can
// differ. The dialog stays open, so several matches can be taken in turn.
void LookUpDialog::Take() {
    QTreeWidgetItem* item = m_matches->currentItem();
    if (!item)
        return;
    // The translation goes to the target view, whichever view asked.
    detail::Insert(0, item->data(0, Qt::UserRole).toString());
}

// ---------------------------------------------------------------------------

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recallpaneOptions"));
    setWindowTitle(L(lark::IDS_ARCHIVE_SETTINGS_TITLE));
    // Read from the INI files, not from the shared set, so the dialog starts from what is saved.
    const ArchiveSettings s = ArchiveSet::ReadSettings();
    auto* form = new QFormLayout;
    m_active = new QComboBox(this);
    m_active->setObjectName(QStringLiteral("active"));
    m_further = new QListWidget(this);
    m_further->setObjectName(QStringLiteral("further"));
    // Every known archive goes into both lists: the box picks the main one, the ticks pick the
    // further ones. The box also carries the file path as item data, from which accept() rebuilds
    // the archive list.
    for (const auto& [name, file] : s.archives) {
        m_active->addItem(name, file);
        auto* item = new QListWidgetItem(name, m_further);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s.further.contains(name, Qt::CaseInsensitive) ? Qt::Checked
                                                                          : Qt::Unchecked);
        item->setToolTip(Qt::convertFromPlainText(file)); // a name with markup is no markup
    }
    // MatchFixedString ignores case, like the other name comparisons. A name not found gives -1,
    // which becomes the first entry.
    m_active->setCurrentIndex(std::max(0, m_active->findText(s.active, Qt::MatchFixedString)));
    form->addRow(L(lark::IDS_ARCHIVE_MAIN_ARCHIVE), m_active);
    form->addRow(L(lark::IDS_ARCHIVE_ALSO_SEARCH), m_further);
    m_newName = new QLineEdit(this);
    m_newName->setObjectName(QStringLiteral("newName"));
    auto* create = new QPushButton(L(lark::IDS_ARCHIVE_NEW_BUTTON), this);
    create->setObjectName(QStringLiteral("create"));
    connect(create, &QPushButton::clicked, this, [this] { CreateArchive(); });
    auto* row = new QHBoxLayout;
    row->addWidget(m_newName, 1);
    row->addWidget(create);
    form->addRow(L(lark::IDS_ARCHIVE_NEW_LABEL), row);
    m_score = new QSpinBox(this);
    m_score->setObjectName(QStringLiteral("takeOverScore"));
    // The range has to be set before the value: a spin box starts with 0 to 99 and would cut a
    // score of 100 down to 99. Scores below 50, which the INI file may hold, show as 50.
    m_score->setRange(50, 100);
    m_score->setSuffix(QStringLiteral(" %"));
    m_score->setValue(s.takeOverScore);
    form->addRow(L(lark::IDS_ARCHIVE_TAKE_SCORE), m_score);
    const lksettings::CSAOptionen* opt = lksettings::GetPSatzarchiveCLT();
    m_doNotTranslate = new QCheckBox(L(lark::IDS_ARCHIVE_NO_TRANSLATE), this);
    m_doNotTranslate->setObjectName(QStringLiteral("doNotTranslate"));
    m_doNotTranslate->setChecked(opt && opt->GetDoNotTranslate());
    m_proceed = new QCheckBox(L(lark::IDS_ARCHIVE_PROCEED), this);
    m_proceed->setObjectName(QStringLiteral("proceed"));
    m_proceed->setChecked(opt && opt->GetProceedWithNextSentence());
    // Without the options object both boxes stay unticked and disabled, and accept() skips saving
    // them.
    m_doNotTranslate->setEnabled(opt != nullptr);
    m_proceed->setEnabled(opt != nullptr);
    form->addRow(m_doNotTranslate);
    form->addRow(m_proceed);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons(this));
}

// Creates the archive file at once and enters it in both lists. The INI file names it only after
// OK, when accept() writes the lists.
void OptionsDialog::CreateArchive() {
    const QString name = m_newName->text().trimmed();
    // The name becomes a file name, an INI key and a part of the list joined by semicolons, so
    // slashes, "=" and ";" must not pass. It starts with an ASCII letter, digit or underscore and
    // has at most 1 + 63 = 64 characters: "Law 2.1" passes, "-Law" does not. Two dots in a row
    // pass the pattern and are caught by the separate test.
    static const QRegularExpression valid(QStringLiteral("^[\\w][\\w .-]{0,63}$"));
    if (!valid.match(name).hasMatch() || name.contains(QLatin1String(".."))) {
        Tell(this, L(lark::IDS_ARCHIVE_NAME_RULE), true);
        return;
    }
    // Names differing only in case count as the same archive in ArchiveSettings::FileOf, so "law"
    // is refused when "Law" exists.
    if (m_active->findText(name, Qt::MatchFixedString) >= 0) {
        Tell(this, L(lark::IDS_ARCHIVE_EXISTS), true);
        return;
    }
    const QString file =
        ArchiveSet::UserFolder() + QStringLiteral("/Archives/") + name + QStringLiteral(".lktm");
    // The Archives folder may not exist before the first archive is made.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A local database serves just to create the file; the shared set opens its own when the
    // settings are reloaded.
    ArchiveDb db;
    if (!db.Open(file, true)) {
        Tell(this, db.Error(), true);
        return;
    }
    // Both lists must get the entry, or accept() would miss its path or the user could not tick it
    // later. The new archive becomes the main one, hence no tick among the further ones.
    m_active->addItem(name, file);
    auto* item = new QListWidgetItem(name, m_further);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setToolTip(Qt::convertFromPlainText(file)); // a name with markup is no markup
    m_active->setCurrentIndex(m_active->count() - 1);
    m_newName->clear();
}

// The order matters: the INI file is written first, and if that fails nothing else is changed. The
// options follow, and the reload comes last because ArchiveSet::Load takes its settings from the
// files.
void OptionsDialog::accept() {
    ArchiveSettings s;
    s.active = m_active->currentText();
    for (int i = 0; i < m_active->count(); ++i)
        s.archives.append({m_active->itemText(i), m_active->itemData(i).toString()});
    for (int i = 0; i < m_further->count(); ++i) {
        const QListWidgetItem* item = m_further->item(i);
        // The main archive is left out even if ticked, since it is searched anyway and
        // ArchiveSet::Open would otherwise list it twice.
        if (item->checkState() == Qt::Checked &&
            item->text().compare(s.active, Qt::CaseInsensitive) != 0)
            s.further.append(item->text());
    }
    s.takeOverScore = m_score->value();
    QString error;
    if (!ArchiveSet::WriteSettings(s, &error)) {
        Tell(this, error, true);
        return;
    }
    if (lksettings::CSAOptionen* opt = lksettings::GetPSatzarchiveCLT()) {
        opt->SetDoNotTranslate(m_doNotTranslate->isChecked());
        opt->SetProceedWithNextSentence(m_proceed->isChecked());
        opt->WriteReg();
    }
    detail::ReloadArchives();
    // An archive that failed to open is reported, but the settings are already saved, so the
    // dialog closes all the same.
    if (!LastError().isEmpty())
        Tell(this, LastError(), true);
    QDialog::accept();
}

// ---------------------------------------------------------------------------

TransferDialog::TransferDialog(QWidget* parent, bool import) : QDialog(parent), m_import(import) {
    setObjectName(import ? QStringLiteral("recallpaneImport") : QStringLiteral("recallpaneExport"));
    setWindowTitle(import ? L(lark::IDS_ARCHIVE_IMPORT_TITLE) : L(lark::IDS_ARCHIVE_EXPORT_TITLE));
    auto* form = new QFormLayout;
    // An export asks for a file to save, an import for one to open, hence the negated flag.
    m_file =
        FileField(this, form, L(lark::IDS_ARCHIVE_FILE_LABEL), QStringLiteral("file"), !import);
    m_direction = DirectionBox(this, CurrentDirection());
    form->addRow(L(lark::IDS_ARCHIVE_LANGUAGES), m_direction);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons(this));
}

void TransferDialog::accept() {
    const QString path = m_file->text().trimmed();
    // Without a path OK does nothing and the dialog stays open.
    if (path.isEmpty())
        return;
    const int direction = m_direction->currentData().toInt();
    // Fetched on each OK and not kept, because a reload of the archives replaces the database
    // object.
    ArchiveDb* db = detail::ArchivesOfLibrary().Main();
    if (!db) {
        Tell(this, L(lark::IDS_ARCHIVE_NONE_OPEN) + u'\n' + LastError(), true);
        return;
    }
    QString error;
    if (m_import) {
        ExchangeFile file;
        // The file is read completely before the archive is touched, so a read error leaves the
        // archive as it was.
        if (!ReadExchange(path, SourceLangOf(direction), TargetLangOf(direction), &file, &error)) {
            Tell(this, error, true);
            return;
        }
        int added = 0, replaced = 0;
        if (!db->StoreAll(ToPairs(file, direction), &added, &replaced)) {
            Tell(this, db->Error(), true);
            return;
        }
        // Each arg() fills the lowest placeholder left, so the added count must come first: 12
        // added and 3 replaced put 12 in %1 and 3 in %2.
        Tell(this, L(lark::IDS_ARCHIVE_IMPORTED).arg(added).arg(replaced), false);
    } else {
        ExchangeFile file;
        file.sourceLang = SourceLangOf(direction);
        file.targetLang = TargetLangOf(direction);
        // Only pairs stored under the chosen direction are exported; the two language names set
        // above come from the same direction.
        for (const Pair& p : db->AllPairs(direction)) {
            ExchangePair pair{p.source, p.target};
            TakePairDetails(p.details, &pair);
            file.pairs.push_back(std::move(pair));
        }
        if (!WriteExchange(path, file, &error)) {
            Tell(this, error, true);
            return;
        }
        Tell(this,
             Count(lark::IDS_ARCHIVE_EXPORTED_ONE, lark::IDS_ARCHIVE_EXPORTED_MANY,
                   qint64(file.pairs.size())),
             false);
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------

MergeDialog::MergeDialog(QWidget* parent, int direction) : QDialog(parent) {
    setObjectName(QStringLiteral("recallpaneMerge"));
    setWindowTitle(L(lark::IDS_ARCHIVE_MERGE_TITLE));
    auto* form = new QFormLayout;
    m_inputs = new QListWidget(this);
    m_inputs->setObjectName(QStringLiteral("inputs"));
    form->addRow(L(lark::IDS_ARCHIVE_MERGE_FILES), m_inputs);
    m_add = FileField(this, form, L(lark::IDS_ARCHIVE_ADD_FILE), QStringLiteral("addFile"), false);
    auto* add = new QPushButton(L(lark::IDS_ARCHIVE_ADD), this);
    add->setObjectName(QStringLiteral("add"));
    // Takes the path as typed without opening it; a wrong one shows up when accept() reads the
    // files. The field is emptied for the next path.
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_add->text().trimmed().isEmpty())
            m_inputs->addItem(m_add->text().trimmed());
        m_add->clear();
    });
    auto* remove = new QPushButton(L(lark::IDS_ARCHIVE_REMOVE), this);
    // Deleting a list item also takes it out of its list. With nothing selected the pointer is
    // null and delete does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete m_inputs->currentItem(); });
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch(1);
    form->addRow(QString(), row);
    m_direction = DirectionBox(this, direction);
    form->addRow(L(lark::IDS_ARCHIVE_LANGUAGES), m_direction);
    m_intoArchive = new QRadioButton(L(lark::IDS_ARCHIVE_INTO_MAIN), this);
    m_intoArchive->setObjectName(QStringLiteral("intoArchive"));
    auto* toFile = new QRadioButton(L(lark::IDS_ARCHIVE_INTO_FILE_OPTION), this);
    toFile->setObjectName(QStringLiteral("toFile"));
    // Radio buttons with the same parent exclude each other, so accept() needs to ask only this
    // one.
    m_intoArchive->setChecked(true);
    form->addRow(m_intoArchive);
    form->addRow(toFile);
    m_output = FileField(this, form, QString(), QStringLiteral("output"), true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons(this));
}

// Reads the listed files in the order of the list, merges them in memory, then stores the result
// in the main archive or writes it to a file. The first file that cannot be read ends the whole
// merge.
void MergeDialog::accept() {
    const int direction = m_direction->currentData().toInt();
    std::vector<ExchangeFile> files;
    QString error;
    // Every file is read before anything is written.
    for (int i = 0; i < m_inputs->count(); ++i) {
        ExchangeFile file;
        if (!ReadExchange(m_inputs->item(i)->text(), SourceLangOf(direction),
                          TargetLangOf(direction), &file, &error)) {
            Tell(this, error, true);
            return;
        }
        files.push_back(std::move(file));
    }
    if (files.empty())
        return;
    ExchangeFile merged = Merged(files);
    // The merged result gets its languages from the chosen direction, which is also the one every
    // input was read with.
    merged.sourceLang = SourceLangOf(direction);
    merged.targetLang = TargetLangOf(direction);
    if (m_intoArchive->isChecked()) {
        ArchiveDb* db = detail::ArchivesOfLibrary().Main();
        int added = 0, replaced = 0;
        // The test for a missing main archive comes first and guards the call. The message makes
        // the same distinction: the library's error without an archive, the database's own when
        // storing failed.
        if (!db || !db->StoreAll(ToPairs(merged, direction), &added, &replaced)) {
            Tell(this, db ? db->Error() : LastError(), true);
            return;
        }
        Tell(this, L(lark::IDS_ARCHIVE_MERGED).arg(added).arg(replaced), false);
    } else {
        const QString out = m_output->text().trimmed();
        // The output path matters only for this choice, so it is checked here and not at the
        // start.
        if (out.isEmpty())
            return;
        if (!WriteExchange(out, merged, &error)) {
            Tell(this, error, true);
            return;
        }
        Tell(this,
             Count(lark::IDS_ARCHIVE_WRITTEN_ONE, lark::IDS_ARCHIVE_WRITTEN_MANY,
                   qint64(merged.pairs.size())),
             false);
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------

InvertDialog::InvertDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("recallpaneInvert"));
    setWindowTitle(L(lark::IDS_ARCHIVE_INVERT_TITLE));
    auto* form = new QFormLayout;
    m_input = FileField(this, form, L(lark::IDS_ARCHIVE_FROM_FILE), QStringLiteral("input"), false);
    m_output =
        FileField(this, form, L(lark::IDS_ARCHIVE_INTO_FILE), QStringLiteral("output"), true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Buttons(this));
}

void InvertDialog::accept() {
    const QString in = m_input->text().trimmed();
    const QString out = m_output->text().trimmed();
    if (in.isEmpty() || out.isEmpty())
        return;
    // Compares absolute paths, so "a.txt" and "/work/a.txt" count as the same file when /work is
    // the current folder. The output must not replace the input it was made from.
    if (QFileInfo(in).absoluteFilePath() == QFileInfo(out).absoluteFilePath()) {
        Tell(this, L(lark::IDS_ARCHIVE_CHOOSE_OTHER_FILE), true);
        return;
    }
    // This dialog has no direction box; the input is read in the direction currently set in the
    // library.
    const int direction = CurrentDirection();
    ExchangeFile file;
    QString error;
    // The || keeps the output from being written when reading failed. Either call leaves its
    // message in the same string, so one report serves both.
    if (!ReadExchange(in, SourceLangOf(direction), TargetLangOf(direction), &file, &error) ||
        !WriteExchange(out, Inverted(file), &error)) {
        Tell(this, error, true);
        return;
    }
    Tell(this,
         Count(lark::IDS_ARCHIVE_INVERTED_ONE, lark::IDS_ARCHIVE_INVERTED_MANY,
               qint64(file.pairs.size())),
         false);
    QDialog::accept();
}

} // namespace recallpane
