/*
 * Builds a modal dialog whose outcome is a key and a result code. The constructor lays out the
 * widgets and OnInitDialog fills them from the stored project list and the current project's
 * change flags. Each accepted action puts its key into m_strKey and ends through Finish, which
 * copies the key to the current project before it closes the dialog. The list holds display names
 * only, so opening and deleting turn the selected text back into a key. m_initialised separates
 * the early cleaning of the suggested name from the check on saving, which also adds the type
 * letter.
 */
#include "panes/scenarios/projekt_dlg.h"

#include "app/projekt.h"
#include "outside/lksettings/lksettings.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lark {

namespace {

// The dialog's texts in the string tables.
enum Text {
    kTitle = 25300,
    kOpen = 25301,
    kSave = 25302,
    kDelete = 25303,
    kClose = 25304,
    kHelp = 25305,
    kTemplate = 25306,
    kProject = 25307,
    kOpenGroup = 25308,
    kSaveGroup = 25309,
    kSaveAs = 25310,
    kWithName = 25311,
};
constexpr int kInvalidName = 423;
// Wider than kNameFieldLimit, so with the field's own limit of 32 in force this cut leaves the
// typed name whole.
constexpr int kMaxTakenFromField = 100;

// The entry the user selected; the list's current entry alone (which
// keyboard focus gives it) is no choice.
QListWidgetItem* selectedItem(const QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QPushButton* button(int textId, int id, QWidget* parent) {
    auto* b = new QPushButton(ResString(textId), parent);
    b->setObjectName(QString::number(id));
    // Buttons in a QDialog are auto-default, so Enter in the name field would press one of them.
    // Switched off, Enter there saves, opens and deletes nothing.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// CheckName runs here before any widget exists. That works only because m_initialised is still
// false and both branches that touch a widget test it. A suggestion that is too long comes back
// empty, and the name field then starts blank.
ProjektDlg::ProjektDlg(QWidget* parent, const QString& suggested) : QDialog(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(ResString(kTitle));
    m_strKey = suggested;
    // The window does not stand yet: the name is cleaned but gets no letter.
    CheckName(m_strKey);

    auto* openGroup = new QGroupBox(ResString(kOpenGroup), this);
    openGroup->setObjectName(QStringLiteral("195"));
    m_list = new QListWidget(openGroup);
    m_list->setObjectName(QString::number(IDC_LIST));
    m_open = button(kOpen, IDOK, openGroup);
    m_delete = button(kDelete, IDC_DELETE, openGroup);
    auto* openLayout = new QVBoxLayout(openGroup);
    openLayout->addWidget(m_list);
    auto* openButtons = new QHBoxLayout;
    openButtons->addWidget(m_open);
    openButtons->addWidget(m_delete);
    openButtons->addStretch();
    openLayout->addLayout(openButtons);

    auto* saveGroup = new QGroupBox(ResString(kSaveGroup), this);
    saveGroup->setObjectName(QStringLiteral("194"));
    m_typeLabel = new QLabel(ResString(kSaveAs), saveGroup);
    m_typeLabel->setObjectName(QStringLiteral("186"));
    m_template = new QRadioButton(ResString(kTemplate), saveGroup);
    m_template->setObjectName(QString::number(IDC_TEMPLATE));
    m_project = new QRadioButton(ResString(kProject), saveGroup);
    m_project->setObjectName(QString::number(IDC_PROJECT));
    auto* types = new QButtonGroup(this);
    types->addButton(m_template);
    types->addButton(m_project);
    m_nameLabel = new QLabel(ResString(kWithName), saveGroup);
    m_nameLabel->setObjectName(QStringLiteral("187"));
    m_name = new QLineEdit(saveGroup);
    m_name->setObjectName(QString::number(IDC_NAME));
    m_save = button(kSave, IDC_SAVE, saveGroup);
    auto* saveLayout = new QVBoxLayout(saveGroup);
    saveLayout->addWidget(m_typeLabel);
    saveLayout->addWidget(m_template);
    saveLayout->addWidget(m_project);
    saveLayout->addWidget(m_nameLabel);
    saveLayout->addWidget(m_name);
    auto* saveButtons = new QHBoxLayout;
    saveButtons->addWidget(m_save);
    saveButtons->addStretch();
    saveLayout->addLayout(saveButtons);
    saveLayout->addStretch();

    auto* close = button(kClose, IDCANCEL, this);
    auto* help = button(kHelp, IDC_HELP, this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    bottom->addWidget(help);

    auto* grid = new QGridLayout(this);
    grid->addWidget(openGroup, 0, 0);
    grid->addWidget(saveGroup, 0, 1);
    grid->addLayout(bottom, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    connect(m_open, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(close, &QPushButton::clicked, this, [this] { Finish(IDCANCEL); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelChange(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOpen(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { OnNameChanged(); });
    connect(m_template, &QRadioButton::clicked, this, [this] { OnNameChanged(); });
    connect(m_project, &QRadioButton::clicked, this, [this] { OnNameChanged(); });

    // Must follow the widgets and the connections: setting a suggested name fires textChanged, and
    // OnNameChanged then reads both radio buttons and the Save button.
    OnInitDialog();
    resize(560, 320);
}

void ProjektDlg::OnInitDialog() {
    // Without options the list stays empty, and the dialog can still be used to save.
    if (lksettings::COptionen* opt = lksettings::GetPOptionen()) {
        qeskit::CStringVektor keys;
        opt->GetProjektList(keys);
        for (int i = 0; i < keys.GetSize(); ++i) {
            const QString shown = CProjekt::GetListBoxName(keys[i].str());
            // A key without a name to show cannot be opened or deleted.
            if (!shown.isEmpty())
                m_list->addItem(shown);
        }
    }
    m_name->setMaxLength(kNameFieldLimit);
    m_name->setText(m_strKey);
    m_save->setEnabled(!m_strKey.isEmpty());
    m_delete->setEnabled(false);
    const CProjekt& current = CurrentProjekt();
    // Project can be chosen only when the current project reports a change in its template or
    // project part, and is then preselected. Otherwise Template is checked and is the only type on
    // offer.
    const bool project = current.GetTemplateChanged() || current.GetProjectChanged();
    m_project->setEnabled(project);
    m_project->setChecked(project);
    m_template->setChecked(!project);
    // Called directly because setChecked does not emit clicked, so presetting the type alone would
    // not bring the Save button up to date.
    OnNameChanged();
    // From here on CheckName adds the type letter and may write to the name field.
    m_initialised = true;
}

// With Template checked, "x" becomes "Vx"; with Project checked, "Px". The length is tested after
// the cleaning and before the letter, so a name of exactly kMaxNameLength comes out one character
// longer.
int ProjektDlg::CheckName(QString& name) {
    const int removed = CProjekt::RemoveInvalidNameCharacters(name);
    if (name.size() <= CProjekt::kMaxNameLength) {
        // An empty name gets no letter, so callers can still recognise it by isEmpty.
        if (m_initialised && !name.isEmpty())
            name.prepend(m_project->isChecked() ? u'P' : u'V');
    } else {
        if (m_initialised)
            m_name->setText(name.left(CProjekt::kMaxNameLength));
        // The emptied name makes OnSave refuse, while the field already shows the shortened text
        // for the next try.
        name.clear();
    }
    return removed;
}

// Works on a copy of the field's text. m_strKey changes only once the name has passed, and after a
// refusal the dialog stays open.
void ProjektDlg::OnSave() {
    QString name = m_name->text().left(kMaxTakenFromField);
    if (name.isEmpty())
        return;
    // A name the check had to change ("../x" would become "x") is refused
    // like an empty one: the user saves under the name typed or not at all.
    const int removed = CheckName(name);
    if (name.isEmpty() || removed > 0) {
        MessageBox(ResString(kInvalidName), ResString(IDS_CAPTION), MB_ICONEXCLAMATION, this);
        return;
    }
    m_strKey = name;
    Finish(kResultSave);
}

// Serves the Open button and a double click alike. Without a selection, or when the shown name
// gives no key, the dialog stays open.
void ProjektDlg::OnOpen() {
    QListWidgetItem* item = selectedItem(m_list);
    if (!item)
        return;
    const QString key = CProjekt::KeyFromListBoxName(item->text());
    if (key.isEmpty())
        return;
    m_strKey = key;
    Finish(IDOK);
}

void ProjektDlg::OnDelete() {
    QListWidgetItem* item = selectedItem(m_list);
    if (!item)
        return;
    const QString key = CProjekt::KeyFromListBoxName(item->text());
    // OnSelChange already disables Delete for built-in templates; the test here makes sure that
    // kResultDelete is not returned with such a key.
    if (CProjekt::IsBuiltInTemplate(key))
        return;
    m_strKey = key;
    Finish(kResultDelete);
}

void ProjektDlg::OnSelChange() {
    QListWidgetItem* item = selectedItem(m_list);
    m_delete->setEnabled(item &&
                         !CProjekt::IsBuiltInTemplate(CProjekt::KeyFromListBoxName(item->text())));
}

void ProjektDlg::OnNameChanged() {
    const bool typed = !m_name->text().isEmpty();
    m_save->setEnabled(typed && (m_template->isChecked() || m_project->isChecked()));
}

void ProjektDlg::OnHelp() {
    ShowHelpContext(this, kTemplateId);
}

// The key has to be stored before done ends the dialog, because the caller acts on it afterwards.
// Cancelling leaves the chosen key as it was.
void ProjektDlg::Finish(int result) {
    m_result = result;
    if (result != IDCANCEL)
        CurrentProjekt().m_strChosenKey = m_strKey;
    done(result);
}

int ProjektDlg::Run() {
    // Preset so that a close that bypasses Finish, such as Escape, counts as cancelling: the code
    // is then Rejected, m_result is still IDCANCEL, and IDCANCEL is returned. Saving sets both to
    // 100, which passes through.
    m_result = IDCANCEL;
    const int code = RunDialog(this);
    // Closing the window answers Close.
    return code == QDialog::Rejected && m_result == IDCANCEL ? IDCANCEL : code;
}

} // namespace lark
