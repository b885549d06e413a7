// The message list of the middle and basic editions: each translated
// sentence adds its line, Translate / Messages shows the window.
#include "frame/main_frame.h"
#include "msglist/message_dialog.h"

namespace lark {

void CMainFrame::OnShowMessageList() {
    if (!m_pMessageDlg)
        return;
    m_pMessageDlg->show();
    m_pMessageDlg->raise();
    m_pMessageDlg->activateWindow();
}

void CMainFrame::AddMessageLine(quint32 flags, const QString& sentence,
                                const QString& translation) {
    if (m_pMessageDlg)
        m_pMessageDlg->AddLine(qint32(flags), sentence, &translation);
}

} // namespace lark
