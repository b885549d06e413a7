/*
 * Holds the table of paper types, translates between page types and printer paper codes, and runs
 * the dialog that edits a page type, an orientation and four margins. exec() copies the public
 * members into the widgets through OnInitDialog, and OnOK writes them back once all checks have
 * passed, so the caller finds either a complete new set or its old values. Margins are twips in
 * the members and centimetres in the fields, with FormatMargin and ReadMargin converting the text.
 * The same table feeds the list, the margin check and, through PaperOfType, the print layout.
 */
#include "views/page_setup.h"

#include "controls/error_dialog.h"
#include "platform/help_viewer.h"
#include "platform/res_string.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace lark {
namespace {

// The index is the page type kept in m_nPageType and also the row in the dialog's list, so
// reordering the rows would change what a stored type means. Row 0 is also the fallback of
// PaperOfType.
constexpr PaperInfo kPapers[kPaperTypes] = {
    {"DIN A4 (21,0 x 29,7 cm)", 11906, 16838, 21.0, 29.7, 9},
    {"DIN A5 (14,85 x 21,0 cm)", 8447, 11906, 14.85, 21.0, 11},
    {"US-Legal (21,6 x 35,6 cm)", 12240, 20160, 21.59, 35.56, 5},
    {"US-Letter (21,6 x 27,94 cm)", 12240, 15840, 21.59, 27.94, 1},
};

constexpr int kStrTitleSource = 11;
constexpr int kStrTitleTarget = 12;
// ReadMargin yields the first two for a single field; OnOK raises the other two when a pair of
// margins leaves too little of the paper.
constexpr int kErrInvalidNumber = 7;
constexpr int kErrNegative = 8;
constexpr int kErrWidth = 9;
constexpr int kErrHeight = 10;
constexpr int kHelpPageSetup = 113;
constexpr int kPictPortrait = 135;
constexpr int kPictLandscape = 134;
constexpr double kMinPrintAreaCm = 5.0;

// The dialog's texts in the string tables.
constexpr int kStrPaper = 64418;
constexpr int kStrOrientation = 64419;
constexpr int kStrPortrait = 64420;
constexpr int kStrLandscape = 64421;
constexpr int kStrMargins = 64422;
constexpr int kStrLeft = 64423;
constexpr int kStrRight = 64424;
constexpr int kStrTop = 64425;
constexpr int kStrBottom = 64426;
constexpr int kStrHelp = 64427;

// A number as the C library's atof reads it: leading blanks, a sign, then
// as much of a decimal number as there is; 0 when there is none.
double Atof(const QString& text) {
    // from_chars ignores the locale, so the decimal sign is a point on every system. It skips
    // neither blanks nor a plus sign, which is why both are passed over first.
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end &&
           (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p < end && *p == '-')
        return 0; // from_chars would take a second sign
    double v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    // An empty field and a number out of range such as 1e999 both end as 0, which ReadMargin then
    // reports as invalid. Text after a number is ignored: 12abc gives 12.
    if (r.ec != std::errc())
        return 0;
    return negative ? -v : v;
}

// Zero written as such: only the digit 0 and at most one decimal point.
bool IsWrittenZero(const QString& text) {
    // Tells a real 0 from the 0 Atof returns on failure: 0.00 passes, while an empty text, a lone
    // point, -0 and 0.0.0 do not.
    int zeros = 0, points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('0'))
            ++zeros;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    return zeros > 0 && points <= 1;
}

QPixmap OrientationPicture(bool portrait) {
    const QSize size = portrait ? QSize(34, 44) : QSize(44, 34);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // One pixel less each way, because the outline's right and bottom edges fall just outside the
    // rectangle's size and would be cut off.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    p.setPen(Qt::gray);
    for (int y = 6; y < size.height() - 5; y += 4)
        p.drawLine(5, y, size.width() - 6, y);
    return pm;
}

} // namespace

const PaperInfo& PaperOfType(int pageType) {
    // OnOK relies on this range check: a list without a selection gives index -1, which is
    // measured as A4.
    return kPapers[pageType >= 0 && pageType < kPaperTypes ? pageType : 0];
}

int PrinterPaperCode(int pageType) {
    return PaperOfType(pageType).printerCode;
}

int PageTypeOfPrinterPaper(int code) {
    for (int i = 0; i < kPaperTypes; ++i)
        if (kPapers[i].printerCode == code)
            return i;
    return -1;
}

CPageSetupDlg::CPageSetupDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("113"));
    auto* layout = new QVBoxLayout(this);

    auto* paperBox = new QGroupBox(ResString(kStrPaper), this);
    m_paper = new QComboBox(paperBox);
    m_paper->setObjectName(QStringLiteral("119"));
    (new QVBoxLayout(paperBox))->addWidget(m_paper);
    layout->addWidget(paperBox);

    auto* orientBox = new QGroupBox(ResString(kStrOrientation), this);
    auto* orient = new QHBoxLayout(orientBox);
    m_picture = new QLabel(orientBox);
    m_picture->setObjectName(QStringLiteral("123"));
    // Both buttons have the same parent, which makes them exclude each other without a button
    // group.
    m_portrait = new QRadioButton(ResString(kStrPortrait), orientBox);
    m_portrait->setObjectName(QStringLiteral("124"));
    m_landscape = new QRadioButton(ResString(kStrLandscape), orientBox);
    m_landscape->setObjectName(QStringLiteral("125"));
    auto* radios = new QVBoxLayout;
    radios->addWidget(m_portrait);
    radios->addWidget(m_landscape);
    orient->addWidget(m_picture);
    orient->addLayout(radios);
    layout->addWidget(orientBox);
    connect(m_portrait, &QRadioButton::clicked, this, &CPageSetupDlg::OnOrientation);
    connect(m_landscape, &QRadioButton::clicked, this, &CPageSetupDlg::OnOrientation);

    auto* marginBox = new QGroupBox(ResString(kStrMargins), this);
    auto* form = new QFormLayout(marginBox);
    auto field = [&](const char* id, int label) {
        auto* e = new QLineEdit(marginBox);
        e->setObjectName(QLatin1String(id));
        // Room for a value such as 29.70. The limit also cuts what setText puts in.
        e->setMaxLength(5);
        form->addRow(ResString(label), e);
        return e;
    };
    m_left = field("111", kStrLeft);
    m_right = field("118", kStrRight);
    m_topField = field("112", kStrTop);
    m_bottomField = field("114", kStrBottom);
    layout->addWidget(marginBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(ResString(kStrHelp), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("121"));
    layout->addWidget(buttons);
    // OK goes to OnOK and not straight to accept(), so that a refused field keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CPageSetupDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &CPageSetupDlg::OnHelp);
}

int CPageSetupDlg::exec() {
    // Filling on each run makes a reused dialog show the members' current values instead of what
    // was last typed. Opening the dialog with show() or open() would skip this step.
    OnInitDialog();
    return QDialog::exec();
}

bool CPageSetupDlg::OnInitDialog() {
    setWindowTitle(ResString(m_bSource ? kStrTitleSource : kStrTitleTarget));
    (m_bPortrait ? m_portrait : m_landscape)->setChecked(true);
    // setChecked sends no clicked signal, so OnOrientation does not run here and the picture has
    // to be set directly.
    ShowPicture(m_bPortrait != 0);
    m_paper->clear();
    for (const PaperInfo& p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.listText));
    // Adding the first item to an empty list selects it, so a type outside the table needs the
    // explicit -1 to leave the list without a choice.
    m_paper->setCurrentIndex(m_nPageType >= 0 && m_nPageType < kPaperTypes ? m_nPageType : -1);
    m_left->setText(FormatMargin(m_nLeft));
    m_right->setText(FormatMargin(m_nRight));
    m_topField->setText(FormatMargin(m_nTop));
    m_bottomField->setText(FormatMargin(m_nBottom));
    return true;
}

void CPageSetupDlg::ShowPicture(bool portrait) {
    m_pictureId = portrait ? kPictPortrait : kPictLandscape;
    const QPixmap pm = OrientationPicture(portrait);
    m_picture->setPixmap(pm);
    m_picture->setFixedSize(pm.size()); // sized to its picture
}

void CPageSetupDlg::OnOrientation() {
    ShowPicture(m_portrait->isChecked());
}

QString CPageSetupDlg::FormatMargin(int twips) {
    // An inch is 1440 twips or 2.54 cm: 1134 twips give 2.00025 and show as 2.00.
    return QString::number(twips * 2.54 / 1440.0, 'f', 2);
}

double CPageSetupDlg::ReadMargin(const QString& field, int* error) {
    QString text = field.left(20);
    // A comma counts as the decimal sign too: 2,5 is read as 2.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = Atof(text);
    *error = 0;
    // 0 is both a valid margin and Atof's answer to unreadable text, so the text itself decides:
    // 0,00 is accepted, abc gives error 7.
    if (v == 0 && !IsWrittenZero(text))
        *error = kErrInvalidNumber;
    else if (v < 0)
        *error = kErrNegative;
    return *error ? 0 : v;
}

void CPageSetupDlg::OnOK() {
    QLineEdit* fields[4] = {m_left, m_right, m_topField, m_bottomField};
    // The values stay local until every check has passed, so a refused OK leaves the members as
    // they were. Fields are read left, right, top, bottom, and only the first bad one is reported
    // and gets the focus.
    double cm[4] = {};
    for (int i = 0; i < 4; ++i) {
        int error = 0;
        cm[i] = ReadMargin(fields[i]->text(), &error);
        if (error) {
            ShowErrorBox(this, error);
            fields[i]->setFocus();
            return;
        }
    }
    const int type = m_paper->currentIndex();
    // the portrait sizes, whatever the orientation
    const PaperInfo& paper = PaperOfType(type);
    // More than 5 cm must remain: on A4, margins of 8 and 8 make 21.0, which is not below 21.0 and
    // is refused, while 8 and 7.9 pass. The negated form also refuses nan, which from_chars
    // accepts and ReadMargin lets through, because a comparison with it is false.
    if (!(cm[0] + cm[1] + kMinPrintAreaCm < paper.widthCm)) {
        ShowErrorBox(this, kErrWidth);
        return;
    }
    if (!(cm[2] + cm[3] + kMinPrintAreaCm < paper.heightCm)) {
        ShowErrorBox(this, kErrHeight);
        return;
    }
    m_bPortrait = m_portrait->isChecked() ? 1 : 0;
    int* margins[4] = {&m_nLeft, &m_nRight, &m_nTop, &m_nBottom};
    // The cast drops the fraction: 2.00 cm is 1133.86 twips and is stored as 1133. FormatMargin
    // shows that as 2.00 again, so confirming the dialog once more does not move it further.
    for (int i = 0; i < 4; ++i)
        *margins[i] = static_cast<int>(cm[i] * 1440.0 / 2.54);
    m_nPageType = type;
    accept();
}

void CPageSetupDlg::OnHelp() {
    ShowHelpContext(this, kHelpPageSetup);
}

bool CPageSetupDlg::event(QEvent* e) {
    // A key press that the focused child ignores travels up to the dialog, so F1 also works from a
    // margin field. Returning true ends its handling here.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QDialog::event(e);
}

} // namespace lark
