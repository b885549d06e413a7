// The View commands: switching between the two views, zoom steps and page
// width per view, control characters, the rulers, the classic toolbars,
// format transfer from the source caret to the target selection, and the
// arrangement of the two views.
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "platform/res_string.h"
#include "views/printing.h"

#include <QComboBox>
#include <QToolBar>

namespace lark {

using namespace cmd;

namespace {
constexpr int kStrSourceText = 61204;
constexpr int kStrTargetText = 61205;
constexpr int kStrSplitSide = 61404;
constexpr int kStrSplitStacked = 61405;
constexpr int kStrSplitAfterRestart = 61406;
// The page-width entry sits in the zoom box behind the eight zoom steps 0 to 7, so 8 can serve
// both as a box index and as a step number that no real zoom step uses.
constexpr int kPageWidthItem = 8;
} // namespace

// Returns a pointer into the document itself, so what the zoom commands write through it changes
// the stored settings of the active view at once. Null without an active view or a document;
// callers have to check.
ViewSettingsRecord* CMainFrame::ActiveViewSettings() const {
    CLKView* view = ActiveLKView();
    if (!view || !m_document)
        return nullptr;
    return view->IsInputView() ? &m_document->m_inputSettings : &m_document->m_outputSettings;
}

void CMainFrame::RegisterViewCommands() {
    OnCommand(ID_VIEW_SWITCH, [this] { OnViewSwitchActive(); });
    for (int step = 0; step < 8; ++step) {
        // The step is captured by value because the handler runs long after the loop variable is
        // gone.
        OnCommand(kZoomCommands[step], [this, step] { OnZoomWindow(step); });
        OnUpdateCommandUI(kZoomCommands[step], [this, step](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetRadio(OnUpdateZoomXXX(step));
        });
    }
    OnCommand(ID_ZOOM_PAGE_MENU, [this] { OnZoomPage(); });
    OnUpdateCommandUI(ID_ZOOM_PAGE_MENU, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetRadio(OnUpdateZoomXXX(kPageWidthItem));
    });
    OnCommand(ID_ZOOM_PAGE, [this] { OnZoomPage(); });
    OnCommand(ID_VIEW_CONTROL_CHARS, [this] {
        if (auto* view = dynamic_cast<ILKTextView*>(GetActiveView()))
            OnViewControlChars(view);
    });
    OnCommand(ID_FORMAT_TRANSFER, [this] { OnFormatTransfer(); });
    OnCommand(ID_RULER_SOURCE, [this] { OnViewRulerOf(GetInputView()); });
    OnCommand(ID_RULER_TARGET, [this] { OnViewRulerOf(GetOutputView()); });
    // Takes a pointer to the member, not the toolbar itself: the bar is looked up when the command
    // runs, so it may be created after registration or be missing.
    auto hideBar = [this](QToolBar* CMainFrame::*bar) {
        return [this, bar] {
            if (QToolBar* b = this->*bar)
                b->hide();
        };
    };
    OnCommand(ID_VIEW_TOOLBAR, hideBar(&CMainFrame::m_wndToolBar));
    OnCommand(ID_VIEW_FORMATBAR, hideBar(&CMainFrame::m_wndFormatBar));
    OnCommand(ID_VIEW_CHARMAPBAR, hideBar(&CMainFrame::m_wndCharMapBar));
    OnCommand(ID_VIEW_SPLIT_NEXT, [this] { OnViewSplitHorizontal(); });
    OnCommand(ID_VIEW_SPLIT_STACKED, [this] { SetSplitArrangement(true); });
    OnCommand(ID_VIEW_SPLIT_SIDE, [this] { SetSplitArrangement(false); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });

    OnUpdateCommandUI(ID_VIEW_SWITCH, [this](CCmdUI& ui) {
        if (!GetActiveView())
            return;
        // The label names the view the command leads to: the target text while the source is
        // active, otherwise the source text.
        ui.SetText(ResString(IsSourceActive() ? kStrTargetText : kStrSourceText));
    });
    OnUpdateCommandUI(ID_VIEW_SPLIT_NEXT, [this](CCmdUI& ui) {
        // Follows the flag that OnViewSplitHorizontal flips, not the current arrangement, so
        // SetSplitArrangement leaves this label as it is.
        ui.SetText(ResString(m_bSplitHorizontalNext ? kStrSplitStacked : kStrSplitSide));
    });
}

void CMainFrame::OnViewSwitchActive() {
    ILKTextView* other = IsSourceActive() ? GetOutputView() : GetInputView();
    CLKView* view = LKView(other);
    if (!view)
        return;
    SetActiveView(view, true);
    if (TextControl* control = view->Control())
        control->setFocus(Qt::OtherFocusReason);
}

// Choosing a step also leaves page width. The record is written before SetTXZoom, which is not
// told the step.
void CMainFrame::OnZoomWindow(int step) {
    CLKView* view = ActiveLKView();
    ViewSettingsRecord* record = ActiveViewSettings();
    if (!view || !record || step < 0 || step > 7)
        return;
    record->isPageView = 0;
    record->zoom = step;
    m_wndZoomBox->setCurrentIndex(step);
    SetZoomComboSel(step);
    view->SetTXZoom(true);
}

// Toggles page width and leaves record->zoom alone, so the earlier step can come back. With zoom
// 3, the first call shows item 8 and keeps the 3; the second call shows item 3 again.
void CMainFrame::OnZoomPage() {
    CLKView* view = ActiveLKView();
    ViewSettingsRecord* record = ActiveViewSettings();
    if (!view || !record)
        return;
    if (record->isPageView) {
        record->isPageView = 0;
        m_wndZoomBox->setCurrentIndex(record->zoom);
        SetZoomComboSel(record->zoom);
    } else {
        record->isPageView = 1;
        m_wndZoomBox->setCurrentIndex(kPageWidthItem);
        SetZoomComboSel(kPageWidthItem);
    }
    view->SetTXZoom(true);
}

// While page width is on, the remembered zoom step is not marked, so the radio group shows a
// single choice.
bool CMainFrame::OnUpdateZoomXXX(int step) const {
    const ViewSettingsRecord* record = ActiveViewSettings();
    if (!record)
        return false;
    if (record->isPageView)
        return step == kPageWidthItem;
    return record->zoom == step;
}

void CMainFrame::OnViewRulerOf(ILKTextView* textView) {
    CLKView* view = LKView(textView);
    if (!view || !view->Ruler())
        return;
    view->OnViewRuler();
}

void CMainFrame::OnFormatTransfer() {
    // Holds both views quiet until the function returns, early returns included, as the selections
    // below are changed only for the copying.
    QuietViews views(GetInputView(), GetOutputView());
    auto* hidden = qobject_cast<TextControl*>(m_hHiddenText);
    if (!views.Ready() || !hidden)
        return;
    CLKView* source = views.source;
    CLKView* target = views.target;
    int first = 0, second = 0;
    source->GetSelection(&first, &second);
    const Selection before{first, second};
    // A bare caret is widened by one character: a caret at 12 selects 12 to 13. The selection is
    // then read back, because at the end of the text there may be no character to take; if it is
    // still empty, the caret is restored and nothing is transferred.
    if (first == second) {
        // The format of the character behind the caret.
        source->SetSelection(first, second + 1);
        source->GetSelection(&first, &second);
        if (first == second) {
            source->SetSelection(before.first, before.second);
            return;
        }
    }
    source->CopySelectionToHC(hidden, true);
    // The source keeps its selection: the next key typed there must not
    // replace a character the user never selected.
    source->SetSelection(before.first, before.second);
    const QString plain = target->SelectedText(kResultChars);
    if (plain.isEmpty())
        return;
    m_szResult = plain;
    // The helper's text becomes the target's words; typed over the copied
    // characters, they take their format.
    hidden->SelectAll();
    // If the replacement fails, the target has not been touched yet and keeps its text and format.
    if (!hidden->ReplaceSelection(m_szResult))
        return;
    // Selected again so that the copy covers the whole new text, whatever selection the
    // replacement left.
    hidden->SelectAll();
    target->AppendFromHC(hidden, false);
}

// Only flips the flag for the next arrangement and leaves the splitter alone; the flip happens
// even when no message can be shown.
void CMainFrame::OnViewSplitHorizontal() {
    const QString text = ResString(kStrSplitAfterRestart);
    if (!text.isEmpty() && m_pAssistant)
        m_pAssistant->SetStatus(text, true);
    m_bSplitHorizontalNext = m_bSplitHorizontalNext ? 0 : 1;
}

void CMainFrame::SetSplitArrangement(bool stacked) {
    // Stored before the splitter check, so the choice is kept even while there is no splitter.
    m_bSplitHorizontal = stacked ? 1 : 0;
    if (!m_wndSplitter)
        return;
    // Both views stay visible; only their arrangement changes.
    m_wndSplitter->SetStacked(stacked);
    for (int i = 0; i < m_wndSplitter->count(); ++i)
        m_wndSplitter->widget(i)->show();
}

void CMainFrame::OnFilePrintSetup() {
    // The application keeps the choice; the views print with it.
    if (CLKApp* app = CLKApp::Instance())
        lark::OnFilePrintSetup(this, app->PrinterSettings());
}

} // namespace lark
