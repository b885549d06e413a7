#pragma once
// The sentence-information pane of a main frame, bound to the frame it
// belongs to. The programs install CreateSentInfoPane as the frame's factory
// of that pane; compiled with the program's edition, as the frame is.
#include "frame/main_frame.h"
#include "panes/assistant/assi_dialog.h"
#include "panes/sent_info/sent_info_dlg.h"
#include "platform/command_registry.h"

#include <QPointer>
#include <memory>

namespace lark {

// The frame seen from the pane: its records reach the frame as the checked
// requests of its own pane.
class SentInfoFrameHost : public ISentInfoHost {
public:
    explicit SentInfoFrameHost(CMainFrame* frame) : m_frame(frame) {}
    void SetPane(QWidget* pane) { m_pane = pane; }

    void SendCommand(int id) override {
        if (CommandRegistry* commands = m_frame->Commands())
            commands->Execute(id);
    }
    int RecordIndex(const SentInfo* record) const override {
        for (int i = 0; record && i < m_frame->m_nSentInfo; ++i)
            if (m_frame->m_ppSentInfo[size_t(i)] == record)
                return i;
        return -1;
    }
    void UseAlternative(int recordIndex, int alternative) override {
        CMainFrame::PaneRecord record;
        record.kind = CMainFrame::PaneUseAlternative;
        record.recordIndex = recordIndex;
        record.alternative = alternative;
        m_frame->OnPaneCopyData(m_pane, record);
    }
    void LookUpWord(const QString& word) override {
        CMainFrame::PaneRecord record;
        record.kind = CMainFrame::PaneReverseLookup;
        record.text = word;
        m_frame->OnPaneCopyData(m_pane, record);
    }

private:
    CMainFrame* m_frame;
    QPointer<QWidget> m_pane;
};

inline ISentInfoPane* CreateSentInfoPane(CMainFrame* frame) {
    // The pane's pages look like the assistant's.
    CSentInfoDlg::SetStyleSheet(AssiDialog::StyleSheet());
    auto host = std::make_unique<SentInfoFrameHost>(frame);
    SentInfoFrameHost* bound = host.get();
    auto* pane = new CSentInfoDlg(CSentInfoDlg::IDD, std::move(host), frame);
    bound->SetPane(pane);
    return pane;
}

} // namespace lark
