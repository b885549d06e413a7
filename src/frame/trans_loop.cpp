// PLACEHOLDER: replaced by the sentence loop in progress.
#include "frame/main_frame.h"
namespace lark {
int CMainFrame::StartTransSelection(long, long) { return 0; }
void CMainFrame::LimitSelectionLength(MarkRecord&, int*, ILKTextView*) {}
int CMainFrame::OnMemoryHit(long, long) { return 0; }
int CMainFrame::EndTransSelection(int, int, const relay32::SentenceRecord*) { return 0; }
int CMainFrame::FinishTranslation(ILKTextView*, ILKTextView*) {
    TransLoop = 0;
    TransLoopPre = 0;
    m_nRunLimit = 0;
    return 0;
}
void CMainFrame::OnCopyData(int, const relay32::SentenceRecord&) {}
void CMainFrame::OnCopyData(int, const relay32::UnknownWordsRecord&) {}
bool CMainFrame::OnPaneCopyData(QObject*, const PaneRecord&) { return false; }
void CMainFrame::StartStatistics() {}
void SplitOffWhiteSpace(const QString&, QString*, QString*, QString*) {}
} // namespace lark
