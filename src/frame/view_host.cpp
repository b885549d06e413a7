// What the text views ask of the frame: its busy flags, and the frame's
// part of a caret move and a view's activation.
#include "frame/main_frame.h"

namespace lark {

void CMainFrame::OnViewCaretMoved() {
    OnTNPosChanged();
}

void CMainFrame::OnViewActivate() {
    ActivateMyMainWindow();
}

} // namespace lark
