/*
 * Builds and runs the modal error dialog and shows string-table messages in plain message boxes.
 * ShowErrorDlg makes the dialog on the stack, hands over the message and calls exec, which places
 * the window and fills the label before the modal loop starts. SetMessage only stores its text, so
 * it has to come before the first exec.
 */
#include "controls/error_dialog.h"

#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lark {

namespace {

// The fixed texts of the error-dialog templates, from the string tables.
QString templateText(int templateId) {
    // An id without a case gives an empty string, which makes the constructor hide the fixed
    // label.
    switch (templateId) {
    case IDD_ERROR_NO_GRAPHICS_LIBRARY:
        return ResString(IDS_GRAPHICS_LIBRARY_MISSING);
    case IDD_ERROR_NO_RTF_FILTER:
        return ResString(IDS_RTF_FILTER_MISSING);
    default:
        return QString();
    }
}

} // namespace

CErrorDialog::CErrorDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {
    setObjectName(QString::number(templateId));
    const QString caption = ResString(IDS_CAPTION);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Larkspire") : caption);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QLabel(templateText(templateId), this);
    body->setObjectName(QStringLiteral("body"));
    body->setWordWrap(true);
    // A hidden label takes no room in the layout, so a template without a fixed text shows only
    // the message.
    body->setVisible(!body->text().isEmpty());
    layout->addWidget(body);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("109"));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("102"));
    layout->addWidget(buttons);
    // No button here has the reject role, so IDCANCEL results from Escape or from closing the
    // window.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, &CErrorDialog::OnHelp);
}

void CErrorDialog::SetMessage(const QString& text) {
    m_message = text.left(kMaxMessage);
}

bool CErrorDialog::OnInitDialog() {
    adjustSize();
    const QSize size = frameGeometry().size();
    QRect area;
    if (QWidget* p = parentWidget())
        area = p->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // Integer halves as the window rectangles give them: (left + right - width) / 2.
    const int left = (area.left() + area.left() + area.width() - size.width()) / 2;
    // With an area top of 50 and a height of 600, a dialog 200 high goes to (50 + 50 + 600 - 200)
    // / 2 = 250.
    const int top = (area.top() + area.top() + area.height() - size.height()) / 2;
    move(left, top);
    m_text->setText(m_message);
    // Keeps a second exec on the same dialog from centring the window again.
    m_initialised = true;
    return false;
}

int CErrorDialog::exec() {
    if (!m_initialised)
        OnInitDialog();
    return RunDialog(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CErrorDialog::OnHelp() {
    ShowHelpContext(this, m_templateId);
}

bool CErrorDialog::event(QEvent* e) {
    // F1 is the help request of the dialog; it is answered here and goes no further.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        // A key press the focused button ignores is passed up to the dialog, so F1 gets here with
        // the focus on OK or Help.
        OnHelp();
        return true;
    }
    return QDialog::event(e);
}

void ShowErrorBox(QWidget* owner, int stringId) {
    if (!HasResString(stringId))
        return;
    const QString text = ResString(stringId).left(256);
    if (text.isEmpty())
        return;
    MessageBox(text, ResString(IDS_CAPTION), MB_ICONEXCLAMATION, owner);
}

void ShowErrorBox(QWidget* owner, int stringId, const QString& argument) {
    if (!HasResString(stringId))
        return;
    // The cut falls on the pattern before the argument goes in, so the argument's length does not
    // count towards the 256 characters.
    const QString pattern = ResString(stringId).left(256);
    if (pattern.isEmpty())
        return;
    MessageBox(FormatPrintf(pattern, {argument}), ResString(IDS_CAPTION), MB_ICONEXCLAMATION,
               owner);
}

int ShowErrorDlg(QWidget* parent, int templateId) {
    return ShowErrorDlg(parent, templateId, QString());
}

int ShowErrorDlg(QWidget* parent, int templateId, const QString& text) {
    CErrorDialog dlg(templateId, parent);
    dlg.SetMessage(text);
    return dlg.exec();
}

} // namespace lark
