/*
 * Lays out child controls again whenever the dialog changes size. AddControl and UpdateControl
 * turn a control's present geometry into percentages of the dialog plus fixed pixel offsets, and
 * resizeEvent has LayoutControls turn these back into positions. Controls must therefore be
 * registered while they and the dialog have sizes that belong together. The first showing, or an
 * earlier EnsureInitialised, fixes the smallest size.
 */
#include "controls/dialog_resizable.h"

#include <QApplication>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QStyle>

namespace lark {

CDialogResizable::CDialogResizable(int templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId) {
    if (templateId)
        setObjectName(QString::number(templateId));
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_gripperSize = QSize(extent, extent);
    m_grip = new QSizeGrip(this);
    m_grip->setObjectName(QStringLiteral("SizeGripper"));
    m_grip->resize(m_gripperSize);
}

void CDialogResizable::EnsureInitialised() {
    if (!m_initialised) {
        // The flag is set before the call, so an OnInitDialog that leads back here does not run
        // twice. The call is kept out of the constructor because a virtual call there would not
        // reach a derived class's override.
        m_initialised = true;
        OnInitDialog();
    }
}

bool CDialogResizable::OnInitDialog() {
    const QSize s = size();
    m_initialWidth = s.width();
    m_initialHeight = s.height();
    SetMinTrackSize(s.width(), s.height());
    return true;
}

void CDialogResizable::showEvent(QShowEvent* event) {
    EnsureInitialised();
    QDialog::showEvent(event);
}

void CDialogResizable::SetMinTrackSize(int width, int height) {
    m_minTrackWidth = width;
    m_minTrackHeight = height;
    setMinimumSize(width, height);
}

void CDialogResizable::ShowWindow(int state) {
    // The requested number is stored as given, even when it falls to the default case and is
    // handled as a plain show.
    m_showState = state;
    switch (state) {
    case 0: // SW_HIDE
        hide();
        break;
    case 2: // SW_SHOWMINIMIZED
    case 6: // SW_MINIMIZE
        showMinimized();
        break;
    case 3: // SW_SHOWMAXIMIZED
        showMaximized();
        break;
    default:
        show();
        break;
    }
}

// Splits each edge into a share of the dialog and a fixed rest. In a dialog 400 wide, a control
// from 300 to 380 with both percentages 100 gets the offsets -100 and -20; at width 500 it lies
// from 400 to 480, its size unchanged.
CDialogResizable::Control CDialogResizable::MakeRecord(QWidget* control, int l, int t, int r,
                                                       int b) const {
    if (r == -1 && b == -1) {
        r = l;
        b = t;
    }
    const QRect g = control->geometry();
    const int cw = width(), ch = height();
    Control rec;
    rec.window = control;
    rec.leftPercent = l;
    rec.topPercent = t;
    rec.rightPercent = r;
    rec.bottomPercent = b;
    // Window rectangles end one past the last pixel.
    rec.topLeftOffset = QPoint(g.left() - cw * l / 100, g.top() - ch * t / 100);
    rec.bottomRightOffset = QPoint(g.right() + 1 - cw * r / 100, g.bottom() + 1 - ch * b / 100);
    return rec;
}

bool CDialogResizable::AddControl(int id, int l, int t, int r, int b) {
    return AddControl(findChild<QWidget*>(QString::number(id)), l, t, r, b);
}

bool CDialogResizable::AddControl(QWidget* control, int l, int t, int r, int b) {
    // Only direct children are accepted, because the offsets relate the control's geometry, which
    // is in its parent's coordinates, to this dialog's size.
    if (!control || control->parentWidget() != this)
        return false;
    m_controls.push_back(MakeRecord(control, l, t, r, b));
    return true;
}

bool CDialogResizable::UpdateControl(int id, int l, int t, int r, int b) {
    return UpdateControl(findChild<QWidget*>(QString::number(id)), l, t, r, b);
}

bool CDialogResizable::UpdateControl(QWidget* control, int l, int t, int r, int b) {
    if (!control)
        return false;
    for (Control& rec : m_controls)
        if (rec.window == control) {
            rec = MakeRecord(control, l, t, r, b);
            return true;
        }
    return false;
}

void CDialogResizable::LayoutControls() {
    const int cw = width(), ch = height();
    for (const Control& rec : m_controls) {
        // The guarded pointer becomes null when the control is deleted; its record stays in the
        // list and is passed over.
        if (!rec.window)
            continue;
        // Uses the same integer division as MakeRecord, so at the recorded size the control lands
        // exactly where it was. The offsets are not rewritten here, so rounding does not build up
        // over many resizes.
        const int left = rec.topLeftOffset.x() + cw * rec.leftPercent / 100;
        const int top = rec.topLeftOffset.y() + ch * rec.topPercent / 100;
        const int right = rec.bottomRightOffset.x() + cw * rec.rightPercent / 100;
        const int bottom = rec.bottomRightOffset.y() + ch * rec.bottomPercent / 100;
        rec.window->setGeometry(left, top, right - left, bottom - top);
    }
}

void CDialogResizable::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The area the gripper is leaving needs repainting. Before the first resize there is no such
    // area.
    if (!m_gripper.isNull())
        update(m_gripper);
    m_gripper = QRect(QPoint(width() - m_gripperSize.width(), height() - m_gripperSize.height()),
                      m_gripperSize);
    m_grip->setGeometry(m_gripper);
    m_grip->raise();
    // All controls move together: no repaint between the single moves.
    setUpdatesEnabled(false);
    LayoutControls();
    setUpdatesEnabled(true);
}

} // namespace lark
