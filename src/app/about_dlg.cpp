/*
 * Fills a fixed-size dialog with labels built from resource strings and the caller's program name;
 * the widgets are children of the dialog, so Qt deletes them with it.
 */
#include "app/about_dlg.h"

#include "platform/help_viewer.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lark {

CAboutDlg::CAboutDlg(const QString& programName, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(ResString(IDS_ABOUT_TITLE));
    auto* layout = new QVBoxLayout(this);
    // The product as the title bar names it (without the direction that
    // follows there), the version, the copyright and the program file.
    QString product = ResString(IDS_FRAME_TITLE).trimmed();
    // A title such as "Name - " is trimmed to "Name -", loses the dash here, and the second trim
    // below drops the space left before it.
    if (product.endsWith(u'-'))
        product.chop(1);
    auto* name = new QLabel(product.trimmed(), this);
    name->setObjectName(QStringLiteral("product"));
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    name->setFont(bold);
    layout->addWidget(name);
    const QString lines[] = {ResString(IDS_ABOUT_VERSION).arg(QStringLiteral(LARK_VERSION)),
                             ResString(IDS_ABOUT_COPYRIGHT),
                             ResString(IDS_ABOUT_PROGRAM_FILE).arg(programName)};
    const char* const names[] = {"version", "copyright", "program"};
    // The bound must match both arrays, since a label's text and its object name are paired by
    // index.
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(lines[i], this);
        line->setObjectName(QString::fromLatin1(names[i]));
        layout->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("102"));
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The Help button has the help role, so it doesn't emit accepted and the dialog stays open.
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, IDD); });
}

// F1 arrives here when the focused child leaves the key unhandled; returning true keeps it from
// passing on to the parent.
bool CAboutDlg::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        ShowHelpContext(this, IDD);
        return true;
    }
    return QDialog::event(e);
}

} // namespace lark
