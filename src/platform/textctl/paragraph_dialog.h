#pragma once
// The control's paragraph dialog: alignment, indents, spacing, line spacing.
#include "platform/textctl/text_control.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class QDoubleSpinBox;

namespace lark {

class ParagraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParagraphDialog(QWidget* parent = nullptr);
    void SetFormat(const ParagraphFormat& format);
    ParagraphFormat Format() const;

private:
    QComboBox* alignment_;
    QDoubleSpinBox *left_, *right_, *first_, *before_, *after_; // centimetres
    QSpinBox* spacing_;
};

} // namespace lark
