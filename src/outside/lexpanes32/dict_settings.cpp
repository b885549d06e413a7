/*
 * Lets the user edit the list of additional dictionaries, stores it in the options and opens the
 * active ones for a translator. DictSettingsDialog fills a CDictSettingsDialog from the stored
 * list and, on OK, only parks the new list in pending(); SaveDictOptionsToEXT must follow to write
 * it. A successful save then calls OpenAdditionalDictionaries, which reads the stored list again,
 * so that what is opened follows what the options hold.
 */
#include "outside/lexpanes32/dict_settings.h"

#include "outside/lksettings/lksettings.h"
#include "outside/relay32/lexicon.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexpanes32 {

namespace {

// F1 help: the page of the Dictionary Settings command.
constexpr int kDictSettingsHelpContext = 0x10000 + 32798;

constexpr const char* kAdditional = "AdditionalDictionaries";

// The dialog's texts stand in the string tables.
QString text(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

// The section for the current translation direction. It is empty when there are no options or the
// direction has no section, and the callers then read and store nothing.
QString dictSection() {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return {};
    const char* name = tonguekit::GetDictSect(opt->GetTransDir());
    return name ? QString::fromLatin1(name) : QString();
}

// What the dialog took last, waiting for SaveDictOptionsToEXT.
std::optional<QList<AdditionalDictionary>>& pending() {
    static std::optional<QList<AdditionalDictionary>> p;
    return p;
}

// The additional dictionaries opened per translator.
QMap<int, QList<int>>& opened() {
    // Holds the handles DictOpenDBEx gave, so that the next OpenAdditionalDictionaries can close
    // exactly those.
    static QMap<int, QList<int>> m;
    return m;
}

} // namespace

QList<AdditionalDictionary> AdditionalDictionaries() {
    const QString section = dictSection();
    QList<AdditionalDictionary> list;
    if (section.isEmpty())
        return list;
    // Each entry is "1 path" (on) or "0 path" (off).
    for (const QString& e :
         lksettings::GetSectionOption(section, kAdditional, QStringList()).toStringList()) {
        // An entry needs its flag, the blank and at least one character of path, hence 3: "1 /d/x"
        // becomes the path "/d/x", active. Anything else is skipped without a message.
        if (e.size() < 3 || (e[0] != u'0' && e[0] != u'1') || e[1] != u' ')
            continue;
        list.append({e.mid(2), e[0] == u'1'});
    }
    return list;
}

CDictSettingsDialog::CDictSettingsDialog(int direction, int guiLang,
                                         const QList<AdditionalDictionary>& entries,
                                         QWidget* parent)
    : QDialog(parent), m_guiLang(guiLang) {
    setObjectName(QStringLiteral("DictSettingsDialog"));
    setWindowTitle(text(guiLang, lark::IDS_DICTSET_TITLE));
    setProperty("larkHelpContext", kDictSettingsHelpContext);
    auto* layout = new QVBoxLayout(this);
    const QFileInfo main(relay32::LexiconPath(direction));
    layout->addWidget(
        new QLabel(text(guiLang, lark::IDS_DICTSET_MAIN_DICTIONARY) +
                       (main.isFile() ? main.completeBaseName()
                                      : text(guiLang, lark::IDS_DICTSET_NOT_INSTALLED)),
                   this));
    layout->addWidget(new QLabel(text(guiLang, lark::IDS_DICTSET_ADDITIONAL_LABEL), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AdditionalList"));
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(e.path, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.active ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(text(guiLang, lark::IDS_DICTSET_ADD), this);
    add->setObjectName(QStringLiteral("AddButton"));
    auto* remove = new QPushButton(text(guiLang, lark::IDS_DICTSET_REMOVE), this);
    remove->setObjectName(QStringLiteral("RemoveButton"));
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, text(m_guiLang, lark::IDS_DICTSET_ADDITIONAL_TITLE));
        if (!path.isEmpty())
            AddDictionary(path);
    });
    connect(remove, &QPushButton::clicked, this, &CDictSettingsDialog::RemoveSelected);
    resize(520, 320);
}

bool CDictSettingsDialog::AddDictionary(const QString& path) {
    // The path is made absolute before it is compared with the listed ones, letter case included;
    // a duplicate returns false without a message.
    const QString full = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == full)
            return false;
    QString error;
    // Opened only as a test, the lexicon is not kept here; DictOpenDBEx opens it for a translator
    // once the settings are saved.
    if (!relay32::Lexicon::open(full, &error)) {
        lark::MessageBox(text(m_guiLang, lark::IDS_DICTSET_UNREADABLE).arg(full, error),
                         QStringLiteral("Larkspire"), lark::MB_OK | lark::MB_ICONEXCLAMATION, this);
        return false;
    }
    auto* item = new QListWidgetItem(full, m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    return true;
}

void CDictSettingsDialog::RemoveSelected() {
    // Deleting an item takes it out of its QListWidget; with no current item this deletes null,
    // which does nothing.
    delete m_list->currentItem();
}

QList<AdditionalDictionary> CDictSettingsDialog::Entries() const {
    QList<AdditionalDictionary> list;
    for (int i = 0; i < m_list->count(); ++i)
        list.append({m_list->item(i)->text(), m_list->item(i)->checkState() == Qt::Checked});
    return list;
}

int DictSettingsDialog(int, int guiLang, int direction, QWidget* frame, int* changed) {
    CDictSettingsDialog dialog(direction, guiLang, AdditionalDictionaries(), frame);
    const bool ok = lark::RunDialog(&dialog) == QDialog::Accepted;
    // Cancel leaves pending() as it was, so a list taken earlier and not yet saved stays waiting.
    if (!ok)
        return 0;
    pending() = dialog.Entries();
    if (changed)
        *changed = int(pending()->size());
    return 1;
}

// Returns 0 when the direction has no section or no dialog result is waiting, so a second call
// after a save stores nothing.
int SaveDictOptionsToEXT(int translator) {
    const QString section = dictSection();
    if (section.isEmpty() || !pending())
        return 0;
    QStringList stored;
    for (const auto& e : *pending())
        stored << (e.active ? QStringLiteral("1 ") : QStringLiteral("0 ")) + e.path;
    pending().reset();
    if (!lksettings::SetSectionOption(section, kAdditional, stored))
        return 0;
    // This must follow the write, because OpenAdditionalDictionaries takes its list from the
    // stored options, not from pending().
    OpenAdditionalDictionaries(translator);
    return 1;
}

int OpenAdditionalDictionaries(int translator) {
    // take() removes the translator's record while handing over its handles, so none is closed
    // twice. Closing comes before opening, so a dictionary now switched off is closed too; a
    // translator without a record gives an empty list.
    for (int db : opened().take(translator))
        relay32::DictCloseDBEx(translator, db);
    if (translator < 0)
        return 0;
    QList<int> ids;
    for (const auto& e : AdditionalDictionaries()) {
        int db = 0;
        // One that is inactive or fails to open is left out of ids without a message, and the
        // others are still opened.
        if (e.active && relay32::DictOpenDBEx(translator, e.path, 1, &db) == relay32::Ok)
            ids << db;
    }
    opened().insert(translator, ids);
    return int(ids.size());
}

} // namespace lexpanes32
