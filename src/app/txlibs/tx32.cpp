// The rich-text control's main library: makes the control window of a view.
#include <QTextEdit>

extern "C" __attribute__((visibility("default"))) QWidget* CreateTextControl(QWidget* parent) {
    auto* control = new QTextEdit(parent);
    control->setObjectName(QStringLiteral("TextControl"));
    control->setAcceptRichText(true);
    return control;
}
