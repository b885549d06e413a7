/*
 * Maps subject areas between number, key and display name, and lets the user pick one in a modal
 * dialog. The table's row index is the area's number and also its row in the combo box, so a
 * selection needs no translation. DoModal refills the dialog on each run; OK and the advanced
 * button store the choice in m_nSelection, where the next run finds it again.
 */
#include "services/subject_areas/subject_areas.h"

#include "platform/help_viewer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lark {

namespace {

// The names hold UTF-8 and are read with fromUtf8; the keys are read as Latin-1, so they should
// stay plain ASCII.
struct Area {
    const char* key;
    const char* english;
    const char* french;
    const char* german;
};

// Index 0 is "General", which has no key.
constexpr Area kAreas[kSubjectAreaCount + 1] = {
    {"", "General", "Général", "Allgemein"},
    {"econ", "Economy", "Economie", "Wirtschaft"},
    {"banking", "Banking", "Banques", "Banken"},
    {"ins", "Insurance", "Assurances", "Versicherungen"},
    {"tech", "Technology", "Technique", "Technik"},
    {"computer", "Information technology", "Informatique", "Informationstechnologie"},
    {"mot", "Automobile", "Automobiles", "Automobiltechnik"},
    {"scie", "Sciences", "Sciences naturelles", "Naturwissenschaften"},
    {"med", "Medicine", "Médicine", "Medizin"},
    {"jur", "Law", "Droit", "Recht"},
    {"sport", "Sports", "Sport", "Sport"},
    {"cooking", "Gastronomy", "Gastronomie", "Gastronomie"},
};

constexpr int kEnglish = 1;
constexpr int kFrench = 4;

} // namespace

// The match is exact and case-sensitive: "med" gives 8, while "Med", an unknown key and an empty
// one all give 0, the general area.
int SubjectAreaNumber(const QString& key) {
    for (int n = 1; n <= kSubjectAreaCount; ++n)
        if (key == QLatin1String(kAreas[n].key))
            return n;
    return 0;
}

QString SubjectAreaKey(int number) {
    if (number < 1 || number > kSubjectAreaCount)
        return {};
    return QString::fromLatin1(kAreas[number].key);
}

// Any language other than 1 and 4 gets the German name, so area 3 is "Assurances" for 4 and
// "Versicherungen" for 2. Unlike the key, the name exists for number 0 too.
QString SubjectAreaName(int number, int guiLang) {
    if (number < 0 || number > kSubjectAreaCount)
        return {};
    const Area& a = kAreas[number];
    return QString::fromUtf8(guiLang == kEnglish  ? a.english
                             : guiLang == kFrench ? a.french
                                                  : a.german);
}

CTechVocDlg::CTechVocDlg(QWidget* parent, int language) : QDialog(parent), m_nLanguage(language) {
    // The object names serve as control ids: OnInitDialog finds the buttons by them to change
    // their texts, so both places must agree.
    setObjectName(QString::number(IDD));
    setModal(true);
    // The German template; the other languages put their texts into it.
    setWindowTitle(QStringLiteral("Fachvokabular"));
    m_comboAreas = new QComboBox(this);
    m_comboAreas->setObjectName(QStringLiteral("198"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* advanced = new QPushButton(QStringLiteral("Erweitert..."), this);
    advanced->setObjectName(QStringLiteral("105"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    help->setObjectName(QStringLiteral("102"));
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {ok, advanced, cancel, help}) {
        // Buttons in a dialog are auto-default in Qt and would take over the Enter key when
        // focused; only OK keeps that role.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    ok->setAutoDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_comboAreas);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

// Filled before exec(), so the list and the preselected row are ready when the window appears.
int CTechVocDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTechVocDlg::OnInitDialog() {
    // Reset on each run, otherwise an earlier use of the advanced button would still show after a
    // plain OK. Clearing the list likewise keeps a second run from adding the areas twice.
    m_bAdvanced = 0;
    m_comboAreas->clear();
    for (int n = 0; n <= kSubjectAreaCount; ++n)
        m_comboAreas->addItem(SubjectAreaName(n, m_nLanguage));
    const auto setText = [this](const char* id, const char* text) {
        if (auto* b = findChild<QPushButton*>(QLatin1String(id)))
            b->setText(QString::fromUtf8(text));
    };
    if (m_nLanguage == kEnglish) {
        setWindowTitle(QStringLiteral("Technical Vocabulary"));
        setText("105", "&Advanced...");
        setText("102", "&Help");
        setText("2", "Cancel");
    } else if (m_nLanguage == kFrench) {
        setWindowTitle(QString::fromUtf8("Vocabulaires spécialisés"));
        setText("105", "&Avancé...");
        setText("102", "&Aide");
        setText("2", "Cancelar");
    }
    const int count = m_comboAreas->count();
    // A stored number outside the list falls back to row 0.
    m_comboAreas->setCurrentIndex(m_nSelection >= 0 && m_nSelection < count ? m_nSelection : 0);
}

void CTechVocDlg::OnOK() {
    // An empty combo box reports -1, which becomes 0. Cancelling skips this step, so the earlier
    // selection stays.
    m_nSelection = std::max(0, m_comboAreas->currentIndex());
    accept();
}

// Ends the dialog as accepted, just as OK does, so the caller tells the two apart by m_bAdvanced,
// not by the result of DoModal.
void CTechVocDlg::OnAdvanced() {
    m_bAdvanced = 1;
    OnOK();
}

void CTechVocDlg::OnHelp() {
    ShowHelpContext(this, IDD);
}

} // namespace lark
