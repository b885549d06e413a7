#pragma once
// The assistant pane of a main frame. The programs install
// CreateAssistantPane as the frame's factory of that pane.
#include "frame/main_frame.h"
#include "panes/assistant/assi_dialog.h"

namespace lark {

inline IAssistantPane* CreateAssistantPane(CMainFrame* frame) {
    return new AssiDialog(frame);
}

} // namespace lark
