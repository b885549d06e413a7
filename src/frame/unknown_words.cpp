// PLACEHOLDER: replaced by the unknown-words work in progress.
#include "frame/main_frame.h"
namespace lark {
bool CMainFrame::AddUnknownWords(const QString&, const QString&) { return false; }
void CMainFrame::ClearUnknownWords() {}
} // namespace lark
