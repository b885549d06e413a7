// The HTML-file command: a web page translated into another file by the
// dispatcher, under the HTML-file dialog (full edition).
#include "frame/main_frame.h"
#include "platform/command_registry.h"

#if LARK_EDITION == 0
#include "panes/long_text/html_dlg.h"
#endif

namespace lark {

void CMainFrame::OnTranslateHtmlFile() {
#if LARK_EDITION == 0
    if (isbusy || !HandleTransLoading())
        return;
    CHtmlDlg dialog(g_hTranslator, this);
    dialog.exec();
#endif
}

int CMainFrame::RegisterFileTranslationCommands() {
#if LARK_EDITION == 0
    OnCommand(ID_TRANSLATE_HTML_FILE, [this] { OnTranslateHtmlFile(); });
    OnUpdateCommandUI(ID_TRANSLATE_HTML_FILE, [this](CCmdUI& ui) { ui.Enable(isbusy == 0); });
#endif
    return 1;
}

} // namespace lark
