// The basic edition's stand-ins for the dictionary candidates (the members
// keep the frame's shape, no menu, key or link reaches them), and the three
// commands' states, which follow the unit list in every edition.
#include "frame/main_frame.h"

namespace lark {

#if LARK_EDITION == 2

int CMainFrame::GetDictCands() {
    return 0;
}

int CMainFrame::OnGetDictCands(unsigned) {
    return 1;
}

int CMainFrame::RegisterDictCandCommands() {
    OnUpdateCommandUIRange(ID_DICTCANDS_SENTENCE, ID_DICTCANDS_WHOLETEXT,
                           [this](CCmdUI& ui) { OnUpdateGetDictCands(ui); });
    return 1;
}

#endif

// Every edition: the states follow the unit list.
void CMainFrame::OnUpdateGetDictCands(CCmdUI& ui) {
    const bool units = m_internalTM.numTranslationUnits() > 0;
    const bool current = units && m_internalTM.getCurrentTranslationUnit() != nullptr;
    switch (ui.m_nID) {
    case ID_DICTCANDS_SENTENCE:
        ui.Enable(current);
        break;
    case ID_DICTCANDS_FROMCARET:
        ui.Enable(current && m_internalTM.getCurrentTranslationUnitIndex() !=
                                 m_internalTM.findLastTranslationUnit());
        break;
    default:
        ui.Enable(units);
        break;
    }
}

} // namespace lark
