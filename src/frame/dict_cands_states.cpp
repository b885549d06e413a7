// The three dictionary-candidate commands' states, which follow the unit
// list in every edition.
#include "frame/main_frame.h"

namespace lark {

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
