// The rich-text control's tools library: makes the ruler above a control.
#include <QFrame>

extern "C" __attribute__((visibility("default"))) QWidget*
CreateRulerControl(QWidget* parent, QWidget* textControl) {
    auto* ruler = new QFrame(parent);
    ruler->setObjectName(QStringLiteral("RulerControl"));
    ruler->setFrameShape(QFrame::HLine);
    ruler->setFixedHeight(textControl ? textControl->fontMetrics().height() : 16);
    return ruler;
}
