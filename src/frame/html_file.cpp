// The HTML-file command: a web page translated into another file by the
// dispatcher, under the HTML-file dialog (full edition).
#include "frame/main_frame.h"
#include "platform/command_registry.h"

#include "panes/long_text/html_dlg.h"

namespace lark {

void CMainFrame::OnTranslateHtmlFile() {
    if (m_nEdition != kEditionFull || isbusy || !HandleTransLoading())
        return;
    CHtmlDlg dialog(g_hTranslator, this);
    dialog.exec();
}

int CMainFrame::RegisterFileTranslationCommands() {
    if (m_nEdition != kEditionFull)
        return 1;
    OnCommand(ID_TRANSLATE_HTML_FILE, [this] { OnTranslateHtmlFile(); });
    OnUpdateCommandUI(ID_TRANSLATE_HTML_FILE, [this](CCmdUI& ui) { ui.Enable(isbusy == 0); });
    return 1;
}

} // namespace lark
