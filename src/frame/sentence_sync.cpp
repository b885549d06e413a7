// PLACEHOLDER: replaced by the synchronisation work in progress.
#include "frame/main_frame.h"
namespace lark {
int CMainFrame::SyncSentence(int) { return 0; }
int CMainFrame::GetActSentence(QString*, QString*) { return -1; }
int CMainFrame::RealSyncSentence(int) { return 0; }
int CMainFrame::RemoveSentenceMarks() { return 0; }
} // namespace lark
