// PLACEHOLDER: replaced by the dropped-file work in progress.
#include "frame/main_frame.h"
namespace lark {
void CMainFrame::OnDropFiles(const QStringList&, const QPoint&) {}
} // namespace lark
