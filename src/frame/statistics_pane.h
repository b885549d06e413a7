#pragma once
// The statistics pane of a main frame. The programs install
// CreateStatisticsPane as the frame's factory of that pane; compiled with the
// program's edition, as the frame is.
#include "frame/main_frame.h"
#include "panes/statistics/stat_dlg.h"

namespace lark {

// guiLang: the frame's interface language (0 German, others English).
inline IStatisticsPane* CreateStatisticsPane(CMainFrame* frame, int guiLang) {
    auto* dialog = new StatDlg(StatDlg::IDD, guiLang, frame);
    dialog->SetLabelTexts(guiLang);
    return dialog;
}

} // namespace lark
