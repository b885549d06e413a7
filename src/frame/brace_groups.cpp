// PLACEHOLDER: replaced by the idiom/brace-group work in progress.
#include "frame/main_frame.h"
namespace lark {
QString CMainFrame::RemoveBraceGroups(const QString& text) { return text; }
} // namespace lark
