// PLACEHOLDER: replaced by the translation-fields work in progress.
#include "frame/main_frame.h"
namespace lark {
void CMainFrame::InsertTargetFields() {}
void CMainFrame::ReleaseTargetFields() {}
void CMainFrame::ClearTranslations() {}
void CMainFrame::ClearWordAlternatives() {}
void CMainFrame::SetCursorBehindCharsAfterSentence() {}
int CMainFrame::CopySourceSelectionToTarget() { return 12345; }
void CMainFrame::CopySourceFontToTarget() {}
int CMainFrame::SetPlainTextToHC(const QString&) { return 1; }
int CMainFrame::GetPlainTextFromHC(QString&) { return 1; }
void CMainFrame::OnUnmarkUnknownWords() {}
} // namespace lark
