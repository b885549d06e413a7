#pragma once
// The unknown-words pane of a main frame: the dialog, bound to the frame it
// belongs to. The programs install CreateUnknownWordsPane as the frame's
// factory of that pane. Compiled with the program's edition, as the frame is.
#include "app/text_view_iface.h"
#include "frame/main_frame.h"
#include "outside/lexwright/dict_dialog.h"
#include "outside/relay32/relay32.h"
#include "platform/textctl/text_control.h"
#include "services/unknown_words/unknown_words_dialog.h"
#include "services/unknown_words/word_marks.h"
#include "views/lk_view.h"

#include <memory>

namespace lark {

// The frame seen from the dialog.
class UnknownWordsFrameHost : public IUnknownWordsHost {
public:
    static constexpr int kPaneId = 259;

    explicit UnknownWordsFrameHost(CMainFrame* frame) : m_frame(frame) {}

    ILKTextView* SearchView() override {
        if (auto* active = dynamic_cast<ILKTextView*>(m_frame->GetActiveView()))
            if (active->Kind() == ViewKind::Source)
                return active;
        return m_frame->GetInputView();
    }
    void ActivateMainWindow() override { m_frame->ActivateMyMainWindow(); }
    void ShowPane() override { m_frame->OnShowPane(kPaneId); }
    // The word alone becomes the frame's pending list while its marks go
    // over the whole source text; the pending list is empty afterwards.
    void UnmarkWord(const QString& word) override {
        m_frame->isbusychange = 1;
        ILKTextView* view = m_frame->GetInputView();
        if (auto* source = dynamic_cast<CLKView*>(view); source && source->Control()) {
            SystemModeGuard mode(view);
            m_frame->m_unknownWords = QStringList{word};
            MarkWordsInText(*source->Control(), m_frame->m_unknownWords, 0, -1, false);
        }
        m_frame->m_unknownWords.clear();
        m_frame->isbusychange = 0;
    }
    void UnmarkAll() override { m_frame->ClearUnknownWords(); }
    bool EditInDictionary(const QString& word, QWidget* owner) override {
        if (!m_frame->HandleTransLoading())
            return false;
        QString base;
        if (relay32::GetLemma(int(g_hTranslator), word, base, 0) != 0 || base.isEmpty())
            base = word;
        lexwright::StartDictDlg(int(g_hTranslator), int(g_hDictionary), 1, owner, base);
        return true;
    }

private:
    CMainFrame* m_frame;
};

// templateId: 168 (with caption and button column) or 108.
inline IUnknownWordsPane* CreateUnknownWordsPane(CMainFrame* frame, int templateId) {
    return new CUnknownWordsDialog(templateId, std::make_unique<UnknownWordsFrameHost>(frame),
                                   frame);
}

} // namespace lark
