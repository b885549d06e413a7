// What the text views ask of the frame: its busy flags, and the frame's
// part of a caret move, a text change and a view's activation.
#include "frame/main_frame.h"

namespace lark {

void CMainFrame::OnViewCaretMoved() {
    OnTNPosChanged();
}

// The unknown-word marks follow text changes once the unknown-words list
// is there; until then a change needs nothing of the frame.
void CMainFrame::OnViewTextChanged() {}

void CMainFrame::OnViewActivate() {
    ActivateMyMainWindow();
}

} // namespace lark
