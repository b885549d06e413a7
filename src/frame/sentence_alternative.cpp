// The sentence pane's part of the frame: the record of the sentence at the
// caret.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "platform/res_string.h"

#include <utility>

namespace lark {

void CMainFrame::ShowSentenceAtCaret(bool force) {
    if (!m_pSentInfoDlg || !m_pSentInfoDlg->Window())
        return;
    QString sourceText, targetText;
    // Finding the sentence moves the caret for a moment: those moves are
    // not the user's and must not come back here.
    const int busyChange = std::exchange(isbusychange, 1);
    const int index = GetActSentence(&sourceText, &targetText);
    isbusychange = busyChange;
    const SentInfo* record = SentInfoAt(index);
    if (!record || (!force && index == m_nShownSentence))
        return;
    m_pSentInfoDlg->ShowSentence(record, &sourceText, &targetText);
    m_nShownSentence = index;
}

} // namespace lark
