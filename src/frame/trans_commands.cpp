// PLACEHOLDER: replaced by the translate commands in progress.
#include "frame/main_frame.h"
namespace lark {
void CMainFrame::OnTransSentenceCmd() {}
void CMainFrame::TransSentence(int) {}
void CMainFrame::OnTransMarked() {}
void CMainFrame::OnTransRest() {}
void CMainFrame::OnTransAll() {}
void CMainFrame::OnTimer(int) {}
} // namespace lark
