// The frame's side of the unknown-words list: the engine's word lists reach
// the pane and the pending list, and a clear takes the marks off the source
// text.
#include "app/text_view_iface.h"
#include "frame/main_frame.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

namespace lark {

namespace {
constexpr int kCompoundString = 36;
}

bool CMainFrame::AddUnknownWords(const QString& list1, const QString& list2) {
    if (!m_pUnknownWordsDlg)
        return false;
    QStringList entries = IUnknownWordsPane::SplitEngineList(list1);
    const QString compound = u' ' + ResString(kCompoundString);
    for (const QString& piece : IUnknownWordsPane::SplitEngineList(list2))
        entries.append(piece + compound);
    for (const QString& entry : entries) {
        m_pUnknownWordsDlg->AddWord(entry);
        if (!m_unknownWords.contains(entry))
            m_unknownWords.prepend(entry);
    }
    return !entries.isEmpty();
}

void CMainFrame::ClearUnknownWords() {
    if (!m_pUnknownWordsDlg)
        return;
    m_pUnknownWordsDlg->DeleteAll();
    // The marks go from the whole source text.
    ILKTextView* view = GetInputView();
    auto* source = dynamic_cast<CLKView*>(view);
    TextControl* control = source ? source->Control() : nullptr;
    if (!control)
        return;
    const int busyChange = isbusychange;
    isbusychange = 1;
    {
        SystemModeGuard mode(view);
        const Selection saved = control->GetSelection();
        control->SetSelection({0, control->TextLength()});
        control->ChangeCharAttributes(kUnknownWordOff);
        control->SetSelection(saved);
    }
    isbusychange = busyChange;
}

} // namespace lark
