// The four docking panes (assistant, unknown words, current sentence,
// translation statistics): their standard layout, titles, showing one pane on
// command, the pane notifications and the saved layout "NormalLayout".
#include "app/text_view_iface.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "platform/bars/bar_tables.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/ini_file.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/trace.h"

#include <QCoreApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace lark {

namespace {
constexpr int kPaneIds[] = {cmd::ID_PANE_ASSISTANT, cmd::ID_PANE_UNKNOWN_WORDS,
                            cmd::ID_PANE_SENTENCE, cmd::ID_PANE_STATISTICS};

int titleString(int paneId) {
    switch (paneId) {
    case cmd::ID_PANE_ASSISTANT:
        return IDS_PANE_TITLE_ASSISTANT;
    case cmd::ID_PANE_UNKNOWN_WORDS:
        return IDS_PANE_TITLE_UNKNOWN_WORDS;
    case cmd::ID_PANE_SENTENCE:
        return IDS_PANE_TITLE_SENTENCE;
    default:
        return IDS_PANE_TITLE_TRANSLATION;
    }
}

// Until a pane's own window exists the pane shows an empty page.
QWidget* emptyPage(int paneId, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("emptyPane%1").arg(paneId));
    return page;
}
} // namespace

void CMainFrame::SetupDockingPanes(bool reset) {
    CDockingPaneManager* m = m_paneManager;
    if (!m)
        return;
    // Start afresh.
    m->CloseAll();
    m->DestroyAll();
    m->ClearIcons();
    // The standard geometry: one group at the left, assistant in front.
    const QRect rect(0, 0, 270, 120);
    m->SetDefaultPaneOptions(xtpPaneNoCloseable | xtpPaneNoFloatable);
    CDockingPane* assistant = m->CreatePane(cmd::ID_PANE_ASSISTANT, rect, DockDirection::Left);
    CDockingPane* words =
        m->CreatePane(cmd::ID_PANE_UNKNOWN_WORDS, rect, DockDirection::Bottom, assistant);
    CDockingPane* sentence =
        m->CreatePane(cmd::ID_PANE_SENTENCE, rect, DockDirection::Bottom, words);
    CDockingPane* statistics =
        m->CreatePane(cmd::ID_PANE_STATISTICS, rect, DockDirection::Bottom, sentence);
    // The icons of the five-image strip: the second belongs to no pane.
    for (int id : {cmd::ID_PANE_ASSISTANT, cmd::ID_PANE_SPARE_IMAGE, cmd::ID_PANE_UNKNOWN_WORDS,
                   cmd::ID_PANE_SENTENCE, cmd::ID_PANE_STATISTICS})
        m->SetIcon(id, bars::CommandIcon(id));
    // Each pane holds its own window from the start, so that a window
    // shown by its owner (the statistics at the start of a run) shows in
    // its pane and never as a window of its own.
    for (CDockingPane* pane : {words, sentence, statistics}) {
        QWidget* own = PaneWindow(pane->GetID());
        pane->setWidget(own ? own : emptyPage(pane->GetID(), pane));
        m->AttachPane(pane, assistant);
    }
    QWidget* ownAssistant = PaneWindow(cmd::ID_PANE_ASSISTANT);
    assistant->setWidget(ownAssistant ? ownAssistant
                                      : emptyPage(cmd::ID_PANE_ASSISTANT, assistant));
    m->SelectPane(assistant);
    // All four hidden to the edge.
    for (CDockingPane* pane : m->Panes())
        m->HidePane(pane);
    // The saved layout.
    g_bLayoutSaved = m->LoadLayoutFromProfile(QStringLiteral("NormalLayout"), false) ? 1 : 0;
    if (!reset && g_bLayoutSaved)
        m->LoadLayoutFromProfile(QStringLiteral("NormalLayout"), true);
    CloseEmptyPanes();
    // The panes' titles follow the GUI language.
    LocalizePanes();
    // The tab look follows the docking theme.
    m->SetTheme(m->Theme());
}

void CMainFrame::OnViewStandardLayout() {
    SetupDockingPanes(true);
}

void CMainFrame::LocalizePanes() {
    if (!m_paneManager)
        return;
    for (int id : kPaneIds) {
        CDockingPane* pane = m_paneManager->FindPane(id);
        if (!pane)
            continue;
        const QString title = ResString(titleString(id));
        if (title.isEmpty()) {
            Trace("CMainFrame::LocalizePanes: no title for pane %d", id);
            continue;
        }
        pane->SetTitle(title);
    }
}

QWidget* CMainFrame::PaneWindow(int paneId) const {
    switch (paneId) {
    case cmd::ID_PANE_ASSISTANT:
        return m_pAssistant ? m_pAssistant->Window() : nullptr;
    case cmd::ID_PANE_UNKNOWN_WORDS:
        return m_pUnknownWordsDlg ? m_pUnknownWordsDlg->Window() : nullptr;
    case cmd::ID_PANE_SENTENCE:
        return m_pSentInfoDlg ? m_pSentInfoDlg->Window() : nullptr;
    case cmd::ID_PANE_STATISTICS:
        return m_pStatDlg ? m_pStatDlg->Window() : nullptr;
    default:
        return nullptr;
    }
}

void CMainFrame::CloseEmptyPanes() {
    // A pane without a window of its own (not made by this program, or its
    // creation failed) would only show an empty page: it stays closed, with
    // no button at the edge. It comes back with its window.
    if (!m_paneManager)
        return;
    for (int id : kPaneIds) {
        CDockingPane* pane = m_paneManager->FindPane(id);
        if (!pane)
            continue;
        if (!PaneWindow(id) && !pane->IsClosed())
            m_paneManager->ClosePane(pane);
        else if (PaneWindow(id) && pane->IsClosed())
            m_paneManager->HidePane(pane); // closed in a layout saved before it had one
    }
}

void CMainFrame::OnShowPane(int id) {
    update();
    if (!m_paneManager)
        return;
    CDockingPane* pane = m_paneManager->FindPane(id);
    if (pane && !PaneWindow(id))
        pane = nullptr; // nothing to show
    for (int other : kPaneIds)
        if (PaneWindow(other))
            m_paneManager->HidePane(m_paneManager->FindPane(other));
    if (pane) {
        m_paneManager->ToggleAutoHide(pane);
        m_paneManager->ShowPane(pane);
    }
    ActivateMyMainWindow();
    m_paneManager->RedrawPanes();
}

namespace {
QWidget* paneWindow(IFramePane* pane) {
    return pane ? pane->Window() : nullptr;
}

void sizeChild(CDockingPane* pane) {
    QWidget* child = pane->GetChild();
    if (!child)
        return;
    const QSize size = pane->size();
    QResizeEvent event(size, child->size());
    child->resize(size);
    QCoreApplication::sendEvent(child, &event);
}
} // namespace

int CMainFrame::OnPaneNotify(int code, int action, CDockingPane* pane) {
    if (code == XTP_DPN_SHOWWINDOW) {
        if (!pane)
            return 0;
        QWidget* own = nullptr;
        switch (pane->GetID()) {
        case cmd::ID_PANE_ASSISTANT:
            own = paneWindow(m_pAssistant);
            break;
        case cmd::ID_PANE_UNKNOWN_WORDS:
            own = paneWindow(m_pUnknownWordsDlg);
            break;
        case cmd::ID_PANE_SENTENCE:
            own = paneWindow(m_pSentInfoDlg);
            break;
        case cmd::ID_PANE_STATISTICS:
            own = paneWindow(m_pStatDlg);
            break;
        default:
            break;
        }
        QWidget* child = pane->GetChild();
        const bool attached = child && !child->objectName().startsWith(QLatin1String("emptyPane"));
        if (!attached) {
            // The pane's window joins it at its first showing.
            if (own) {
                pane->Attach(own);
                if (child)
                    child->deleteLater();
            }
            return 0;
        }
        child->show();
        sizeChild(pane);
        if (m_bPaneExpanded == 0)
            ActivateMyMainWindow();
        m_paneManager->RedrawPanes();
        return 1;
    }
    if (code != XTP_DPN_ACTION || !pane)
        return 0;
    switch (action) {
    case xtpPaneActionExpanding:
        m_bPaneExpanded = 1;
        return 0;
    case xtpPaneActionClosed:
        return 0;
    case xtpPaneActionCollapsed:
        m_bPaneExpanded = 0;
        ActivateMyMainWindow();
        update();
        m_paneManager->RedrawPanes();
        return 1;
    case xtpPaneActionExpanded: {
        m_bPaneExpanded = 1;
        if (QWidget* child = pane->GetChild()) {
            child->hide();
            sizeChild(pane);
            child->show();
        }
        for (ILKTextView* view : {GetInputView(), GetOutputView()})
            if (view && view->AsView())
                view->AsView()->repaint();
        // A pane that slides out is docked at once unless the user asked
        // for sliding panes.
        const QString prefs = m_strDesignDir + QStringLiteral("UsrPrefs.cfg");
        if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("XTPNoAuto"), 1,
                                 prefs) != 0)
            OnShowPane(pane->GetID());
        m_paneManager->RedrawPanes();
        return 1;
    }
    case xtpPaneActionDocked: {
        m_bPaneExpanded = 0;
        if (CDockingPane* assistant = m_paneManager->FindPane(cmd::ID_PANE_ASSISTANT)) {
            if (pane == assistant) {
                for (int id :
                     {cmd::ID_PANE_UNKNOWN_WORDS, cmd::ID_PANE_SENTENCE, cmd::ID_PANE_STATISTICS})
                    m_paneManager->AttachPane(m_paneManager->FindPane(id), assistant);
            } else {
                m_paneManager->AttachPane(pane, assistant);
            }
        }
        ActivateMyMainWindow();
        m_paneManager->RedrawPanes();
        return 1;
    }
    case xtpPaneActionPinned:
        m_bPaneExpanded = 1;
        ActivateMyMainWindow();
        m_paneManager->RedrawPanes();
        return 1;
    default:
        return 0;
    }
}

} // namespace lark
