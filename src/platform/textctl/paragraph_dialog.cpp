/*
 * Lets the user edit one ParagraphFormat in a form. The struct holds its lengths in twips, while
 * the boxes show centimetres. The constructor builds the fields, SetFormat fills them and Format
 * builds a fresh struct from what they hold; applying the result is left to the caller. The order
 * of the alignment entries ties the combo box to the enum.
 */
#include "platform/textctl/paragraph_dialog.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lark {
namespace {

// F1 help: the section of the Paragraph command.
constexpr int kParagraphHelpContext = 0x10000 + 32831;
// 1440 twips and 2.54 cm both make an inch, so one centimetre is about 566.93 twips.
constexpr double kTwipsPerCm = 1440.0 / 2.54;

QDoubleSpinBox* CmBox(const char* name, double min) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, 55.0);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" cm"));
    return box;
}
// Rounds to the nearest twip: 1 cm becomes 567. A box holds two decimals, so 100 twips shows as
// 0.18 and reads back as 102.
int Twips(const QDoubleSpinBox* box) {
    return qRound(box->value() * kTwipsPerCm);
}
} // namespace

ParagraphDialog::ParagraphDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ParagraphDialog"));
    setProperty("larkHelpContext", kParagraphHelpContext);
    setWindowTitle(ResString(IDS_PARAGRAPH_TITLE));
    alignment_ = new QComboBox;
    alignment_->setObjectName(QStringLiteral("alignment"));
    // The order is that of the Alignment values 1 to 4, on which SetFormat and Format rely.
    alignment_->addItems({ResString(IDS_PARAGRAPH_LEFT), ResString(IDS_PARAGRAPH_RIGHT),
                          ResString(IDS_PARAGRAPH_CENTERED), ResString(IDS_PARAGRAPH_JUSTIFIED)});
    left_ = CmBox("leftIndent", 0);
    right_ = CmBox("rightIndent", 0);
    // Negative values make a hanging first line.
    first_ = CmBox("firstLineIndent", -55.0);
    before_ = CmBox("spaceBefore", 0);
    after_ = CmBox("spaceAfter", 0);
    spacing_ = new QSpinBox;
    spacing_->setObjectName(QStringLiteral("lineSpacing"));
    spacing_->setRange(50, 500);
    spacing_->setSingleStep(50);
    spacing_->setSuffix(QStringLiteral(" %"));
    auto* form = new QFormLayout;
    form->addRow(ResString(IDS_PARAGRAPH_ALIGNMENT), alignment_);
    form->addRow(ResString(IDS_PARAGRAPH_LEFT_INDENT), left_);
    form->addRow(ResString(IDS_PARAGRAPH_RIGHT_INDENT), right_);
    form->addRow(ResString(IDS_PARAGRAPH_FIRST_LINE), first_);
    form->addRow(ResString(IDS_PARAGRAPH_SPACE_BEFORE), before_);
    form->addRow(ResString(IDS_PARAGRAPH_SPACE_AFTER), after_);
    form->addRow(ResString(IDS_PARAGRAPH_LINE_SPACING), spacing_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ParagraphDialog::SetFormat(const ParagraphFormat& f) {
    const int a = int(f.alignment);
    // Entry 0 stands for value 1; a value outside 1 to 4 shows the first entry.
    alignment_->setCurrentIndex(a >= 1 && a <= 4 ? a - 1 : 0);
    left_->setValue(f.leftIndent / kTwipsPerCm);
    right_->setValue(f.rightIndent / kTwipsPerCm);
    first_->setValue(f.firstLineIndent / kTwipsPerCm);
    before_->setValue(f.spaceBefore / kTwipsPerCm);
    after_->setValue(f.spaceAfter / kTwipsPerCm);
    // The spin box clamps to its range, so 600 would show as 500.
    spacing_->setValue(f.lineSpacing);
}

ParagraphFormat ParagraphDialog::Format() const {
    ParagraphFormat f;
    f.alignment = Alignment(alignment_->currentIndex() + 1);
    f.leftIndent = Twips(left_);
    f.rightIndent = Twips(right_);
    f.firstLineIndent = Twips(first_);
    f.spaceBefore = Twips(before_);
    f.spaceAfter = Twips(after_);
    f.lineSpacing = spacing_->value();
    return f;
}

} // namespace lark
