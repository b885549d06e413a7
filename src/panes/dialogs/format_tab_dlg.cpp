/*
 * Edits the tab stops of a TabRecord on a copy of its own. The constructor copies the record into
 * m_tabs, whose first m_nCount entries are the stops; Set, Clear and Clear All change that copy
 * and refill the list from it, and only accept() writes it back. Row i of the combo box is entry i
 * of m_tabs, so a change of the stops needs a FillList(). Typed positions pass through
 * ReadPosition(), which checks them and brings them to the precision the list shows.
 */
#include "panes/dialogs/format_tab_dlg.h"

#include "panes/dialogs/measure_unit.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lark {

namespace {

// The dialog's texts in the string tables.
constexpr int kStrTitle = 64453;
constexpr int kStrPosition = 64454;
constexpr int kStrAlignment = 64455;
constexpr int kStrLeft = 64456;
constexpr int kStrRight = 64457;
constexpr int kStrCenter = 64458;
constexpr int kStrDecimal = 64459;
constexpr int kStrSet = 64460;
constexpr int kStrClear = 64461;
constexpr int kStrClearAll = 64462;
constexpr int kStrOk = 64463;
constexpr int kStrCancel = 64464;
constexpr int kStrHelp = 64465;

} // namespace

CFormatTabDlg::CFormatTabDlg(TabRecord* record, QWidget* parent)
    : QDialog(parent), m_pRecord(record), m_nUnit(kUnitCentimetres) {
    if (record) {
        // A record with stops counts as valid whatever its mask says; with a count of 0 the mask
        // is left as it came. A null record gives an empty dialog whose accept() stores nothing.
        if (record->count != 0)
            record->mask = TabRecord::kValid;
        if ((record->mask & TabRecord::kValid) == TabRecord::kValid) {
            m_nCount = std::min<quint16>(record->count, kMaxTabs);
            for (int i = 0; i < m_nCount; ++i)
                m_tabs[size_t(i)] = {record->alignments[size_t(i)], record->positions[size_t(i)]};
        }
    }
    setObjectName(QString::number(IDD));
    setWindowTitle(ResString(kStrTitle));

    auto* label = new QLabel(ResString(kStrPosition), this);
    m_position = new QComboBox(this);
    m_position->setObjectName(QString::number(IDC_POSITION));
    m_position->setEditable(true);
    // Without this, Enter would add the typed text as a row that has no entry in m_tabs.
    m_position->setInsertPolicy(QComboBox::NoInsert);
    m_position->setMinimumWidth(140);
    label->setBuddy(m_position);

    auto* group = new QGroupBox(ResString(kStrAlignment), this);
    group->setObjectName(QString::number(IDC_GROUP));
    auto makeRadio = [group](int caption, int id) {
        auto* r = new QRadioButton(ResString(caption), group);
        r->setObjectName(QString::number(id));
        return r;
    };
    m_left = makeRadio(kStrLeft, IDC_LEFT);
    m_right = makeRadio(kStrRight, IDC_RIGHT);
    m_center = makeRadio(kStrCenter, IDC_CENTER);
    m_decimal = makeRadio(kStrDecimal, IDC_DECIMAL);
    m_left->setChecked(true);
    auto* radios = new QGridLayout(group);
    radios->addWidget(m_left, 0, 0);
    radios->addWidget(m_right, 1, 0);
    radios->addWidget(m_center, 0, 1);
    radios->addWidget(m_decimal, 1, 1);

    auto makeButton = [this](int caption, int id) {
        auto* b = new QPushButton(ResString(caption), this);
        b->setObjectName(QString::number(id));
        // Push buttons in a dialog otherwise become the default one when they get the focus; here
        // the code itself chooses between Set and OK.
        b->setAutoDefault(false);
        return b;
    };
    m_ok = makeButton(kStrOk, 1);
    auto* cancel = makeButton(kStrCancel, 2);
    m_set = makeButton(kStrSet, IDC_SET);
    m_clear = makeButton(kStrClear, IDC_CLEAR);
    m_clearAll = makeButton(kStrClearAll, IDC_CLEAR_ALL);
    auto* help = makeButton(kStrHelp, IDC_HELP);

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(m_position);
    left->addWidget(group);
    left->addStretch();
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {m_ok, cancel, m_set, m_clear, m_clearAll, help})
        right->addWidget(b);
    right->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    connect(m_ok, &QPushButton::clicked, this, &CFormatTabDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFormatTabDlg::reject);
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // activated and textEdited come from the user alone, so FillList() and setEditText() do not
    // trigger these handlers; code that changes the text has to call UpdateButtons() itself.
    connect(m_position, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnSelectTab(index); });
    connect(m_position->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateButtons(); });

    FillList();
    m_position->setEditText(QString());
    UpdateButtons();
}

int CFormatTabDlg::ContextHelpId(int controlId) {
    switch (controlId) {
    case IDC_LEFT:
        return 7;
    case IDC_RIGHT:
        return 8;
    case IDC_CENTER:
        return 9;
    case IDC_DECIMAL:
        return 10;
    case IDC_SET:
        return 1;
    case IDC_CLEAR:
        return 2;
    case IDC_CLEAR_ALL:
        return 3;
    case IDC_POSITION:
        return 4;
    case IDC_GROUP:
        return 5;
    default:
        return 0;
    }
}

QString CFormatTabDlg::TwipsToText(int twips, int decimals) const {
    return lark::TwipsToText(twips, decimals, m_nUnit);
}

bool CFormatTabDlg::TextToTwips(const QString& text, int* twips) const {
    return lark::TextToTwips(text, twips, m_nUnit);
}

void CFormatTabDlg::UpdateButtons() {
    const bool hasText = !m_position->currentText().isEmpty();
    m_clearAll->setEnabled(m_nCount > 0);
    m_set->setEnabled(hasText);
    m_clear->setEnabled(hasText);
    // While there is text, Enter sets the stop; with an empty box it presses OK. accept() also
    // takes an enabled Set button to mean that a position is waiting.
    m_set->setDefault(hasText);
    m_ok->setDefault(!hasText);
}

void CFormatTabDlg::FillList() {
    // Clearing the box and setting index -1 both change the edit text, so it is saved here and put
    // back last.
    const QString typed = m_position->currentText();
    m_position->clear();
    for (int i = 0; i < m_nCount; ++i)
        m_position->addItem(TwipsToText(m_tabs[size_t(i)].position));
    m_position->setCurrentIndex(-1);
    m_position->setEditText(typed);
}

void CFormatTabDlg::FocusPosition() {
    m_position->setFocus();
    m_position->lineEdit()->selectAll();
    UpdateButtons();
}

int CFormatTabDlg::CheckedAlignment() const {
    if (m_center->isChecked())
        return 3;
    if (m_decimal->isChecked())
        return 4;
    if (m_right->isChecked())
        return 2;
    return 1;
}

bool CFormatTabDlg::ReadPosition(int* twips) {
    const QString text = m_position->currentText();
    // An empty box is refused without a message; text that can't be read and values out of range
    // tell the user and leave the text selected for correction.
    if (text.isEmpty())
        return false;
    int value = 0;
    if (!TextToTwips(text, &value)) {
        MessageBox(ResString(IDS_INVALID_UNIT), ResString(IDS_CAPTION), MB_ICONINFORMATION, this);
        FocusPosition();
        return false;
    }
    // 31680 twips show as 55.87 cm, so 55 cm (31185) passes and 56 cm (31752) does not.
    if (value < 0 || value > kMaxTwips) {
        MessageBox(
            ResFormatNumbered(IDS_MEASUREMENT_RANGE, {TwipsToText(0), TwipsToText(kMaxTwips)}),
            ResString(IDS_CAPTION), MB_ICONEXCLAMATION, this);
        FocusPosition();
        return false;
    }
    // What the list shows is what is stored: 2 decimals of the unit.
    const QString normal = TwipsToText(value);
    // Typing "5 pt" gives 100 twips, shown as "0.18 cm", which reads back as 102, and 102 is
    // stored. Typing the listed text again then finds the same stop.
    TextToTwips(normal, &value);
    *twips = std::clamp(value, 0, kMaxTwips);
    return true;
}

bool CFormatTabDlg::OnSet() {
    int twips = 0;
    if (!ReadPosition(&twips))
        return false;
    const quint8 alignment = quint8(CheckedAlignment());
    auto* begin = m_tabs.begin();
    auto* end = begin + m_nCount;
    auto* same = std::find_if(begin, end, [twips](const Entry& e) { return e.position == twips; });
    if (same != end) {
        // A new alignment for an existing stop needs no free place, even
        // when the paragraph has all fourteen.
        same->alignment = alignment;
    } else {
        if (m_nCount >= kMaxTabs) {
            MessageBox(ResString(IDS_TOO_MANY_TABS), ResString(IDS_CAPTION), MB_OK, this);
            // The emptied box turns Set off through FocusPosition(), so OK can close the dialog
            // afterwards instead of trying the same stop again.
            m_position->setEditText(QString());
            FocusPosition();
            return false;
        }
        // Keeps sorted stops sorted. With 567 and 1701 stored, 1134 goes before 1701, which moves
        // up one place; the check above has made sure that place exists.
        auto* at = std::find_if(begin, end, [twips](const Entry& e) { return e.position > twips; });
        std::move_backward(at, end, end + 1);
        *at = {alignment, quint16(twips)};
        ++m_nCount;
    }
    m_position->setEditText(TwipsToText(twips));
    FillList();
    FocusPosition();
    return true;
}

bool CFormatTabDlg::OnClear() {
    const int index = m_position->currentIndex();
    int twips = -1;
    // An untouched row gives its exact stored position. A stop of 100 twips from the record is
    // listed as "0.18 cm", which would read back as 102 and not be found.
    if (index >= 0 && index < m_nCount &&
        m_position->currentText() == m_position->itemText(index)) {
        twips = m_tabs[size_t(index)].position;
    } else if (!ReadPosition(&twips)) {
        return false;
    }
    auto* begin = m_tabs.begin();
    auto* end = begin + m_nCount;
    auto* found = std::find_if(begin, end, [twips](const Entry& e) { return e.position == twips; });
    // A position without a stop is no error: nothing is removed and the result is still true.
    if (found != end) {
        std::move(found + 1, end, found);
        --m_nCount;
        // The freed last place goes back to its defaults, since accept() copies all fourteen
        // places.
        m_tabs[m_nCount] = Entry{};
    }
    FillList();
    FocusPosition();
    return true;
}

void CFormatTabDlg::OnClearAll() {
    m_nCount = 0;
    m_tabs.fill(Entry{});
    FillList();
    FocusPosition();
}

void CFormatTabDlg::OnSelectTab(int index) {
    if (index < 0 || index >= m_nCount)
        return;
    switch (m_tabs[size_t(index)].alignment) {
    case 3:
        m_center->setChecked(true);
        break;
    case 4:
        m_decimal->setChecked(true);
        break;
    case 2:
        m_right->setChecked(true);
        break;
    default:
        m_left->setChecked(true);
        break;
    }
    m_set->setEnabled(true);
    m_clear->setEnabled(true);
    m_clearAll->setEnabled(m_nCount > 0);
    m_set->setDefault(true);
    m_ok->setDefault(false);
}

void CFormatTabDlg::OnHelp() {
    ShowHelpContext(this, IDD);
}

void CFormatTabDlg::accept() {
    // Text still in the box counts as a stop to set first, and a refusal keeps the dialog open. A
    // stop just made with Set is found again and not doubled.
    if (m_set->isEnabled() && !OnSet())
        return;
    if (m_pRecord) {
        m_pRecord->count = m_nCount;
        // Places past the count hold alignment 1 and position 0, so no old stop stays behind in
        // the record.
        for (int i = 0; i < kMaxTabs; ++i) {
            m_pRecord->alignments[size_t(i)] = m_tabs[size_t(i)].alignment;
            m_pRecord->positions[size_t(i)] = m_tabs[size_t(i)].position;
        }
        m_pRecord->mask = TabRecord::kValid;
    }
    QDialog::accept();
}

bool CFormatTabDlg::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QDialog::event(event);
}

} // namespace lark
