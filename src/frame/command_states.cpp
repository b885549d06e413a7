// Which of the frame's commands may run, which are checked or chosen, and
// the Undo entry's caption. Commands that start engine work or change the
// text are disabled while the frame is busy; a few look-ups and lists stay
// available during a run.
#include "app/lk_doc.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "platform/res_string.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QToolBar>

namespace lark {

using namespace cmd;

namespace {
constexpr int kStrUndoInsert = 61239;
constexpr int kStrUndoDelete = 61240;
constexpr int kStrUndoFormat = 61241;
constexpr int kStrUndo = 61242;

// True only for a real range: a null view, a failed GetSelection or two equal ends all give false.
// The ends are compared for inequality alone, so 9 and 5 count as a selection just as 5 and 9 do,
// while 5 and 5 is a bare caret.
bool HasSelection(ILKTextView* view) {
    CLKView* v = LKView(view);
    int first = 0, second = 0;
    return v && v->GetSelection(&first, &second) && first != second;
}
} // namespace

// While busy, the radio mark is left as it was and only the entry is disabled.
void CMainFrame::OnUpdateTransDir(CCmdUI* ui, int index) {
    if (isbusy) {
        ui->Enable(false);
        return;
    }
    ui->Enable(true);
    ui->SetRadio(g_nTransDir == index);
}

// The handlers read isbusy and the views when they run, but m_nEdition is read here once, so the
// edition must be set before this call.
void CMainFrame::RegisterCommandStates() {
    // A state that needs the active view and finds none stays as it was.
    auto keep = [this](CCmdUI& ui) {
        // Writes the action's present state back. IsDefined is tested first, so an id without a
        // command ends up disabled and its action is never asked for.
        ui.Enable(m_commands->IsDefined(ui.m_nID) && m_commands->Action(ui.m_nID)->isEnabled());
    };
    auto unlessBusy = [this](CCmdUI& ui) { ui.Enable(!isbusy); };
    auto always = [](CCmdUI& ui) { ui.Enable(true); };
    // The source view's selection, whichever view is active.
    auto sourceSelection = [this](CCmdUI& ui) {
        ui.Enable(!isbusy && HasSelection(GetInputView()));
    };
    // keep is captured by value because it is a local of this function and the handlers outlive
    // it.
    auto activeSelection = [this, keep](CCmdUI& ui) {
        if (isbusy) {
            ui.Enable(false);
            return;
        }
        // The active view may be of another kind or absent; the cast then gives null and the state
        // is kept.
        auto* view = dynamic_cast<ILKTextView*>(GetActiveView());
        if (!view) {
            keep(ui);
            return;
        }
        ui.Enable(HasSelection(view));
    };

    OnUpdateCommandUI(ID_EDIT_UNDO, [this, keep](CCmdUI& ui) {
        if (isbusy) {
            ui.Enable(false);
            return;
        }
        CLKView* view = ActiveLKView();
        if (!view) {
            keep(ui);
            return;
        }
        // Stays 0, which means nothing to undo, if CanUndo does not set it.
        int kind = 0;
        view->CanUndo(&kind);
        // Both conditions must hold: kind 2 with a counter of 1 is disabled and gets the plain
        // caption, with a counter of 2 it is enabled and gets kStrUndoDelete. An enabled kind
        // above 3 also keeps the plain caption.
        const bool enabled = kind != 0 && view->ChangeCounter() > 1;
        ui.Enable(enabled);
        int caption = kStrUndo;
        if (enabled && kind == 1)
            caption = kStrUndoInsert;
        else if (enabled && kind == 2)
            caption = kStrUndoDelete;
        else if (enabled && kind == 3)
            caption = kStrUndoFormat;
        // Set for the disabled entry too, so that the caption of an earlier kind does not linger
        // once nothing can be undone.
        ui.SetText(ResString(caption));
    });
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
        OnUpdateCommandUI(id, activeSelection);
    OnUpdateCommandUI(ID_EDIT_PASTE, [this](CCmdUI& ui) {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        // Depends on the clipboard and the busy flag alone; no view is consulted.
        ui.Enable(!isbusy && mime && (mime->hasText() || mime->hasImage()));
    });
    for (int id : {ID_EDIT_EXPAND_MARK, ID_DO_NOT_TRANSLATE_MARK, ID_TRANS_MARKED})
        OnUpdateCommandUI(id, sourceSelection);

    // Character attributes and alignment of the active view.
    const std::pair<int, quint32> attributes[] = {{ID_FORMAT_BOLD, kAttrBold},
                                                  {ID_FORMAT_ITALIC, kAttrItalic},
                                                  {ID_FORMAT_UNDERLINE, kAttrUnderline}};
    // The init capture copies bit into each handler, since the array is gone when the handler
    // runs.
    for (const auto& [id, bit] : attributes)
        OnUpdateCommandUI(id, [this, bit = bit](CCmdUI& ui) {
            ui.Enable(!isbusy);
            // Without an active control the check mark stays as it was.
            if (const TextControl* c = ActiveControl())
                ui.SetCheck((c->CharAttributes() & bit) ? 1 : 0);
        });
    const std::pair<int, Alignment> alignments[] = {{ID_ALIGN_LEFT, Alignment::Left},
                                                    {ID_ALIGN_RIGHT, Alignment::Right},
                                                    {ID_ALIGN_CENTER, Alignment::Center},
                                                    {ID_ALIGN_JUSTIFY, Alignment::Justify}};
    for (const auto& [id, alignment] : alignments)
        OnUpdateCommandUI(id, [this, alignment = alignment](CCmdUI& ui) {
            ui.Enable(!isbusy);
            if (const TextControl* c = ActiveControl())
                ui.SetRadio(c->GetAlignment() == alignment);
        });

    for (int id : {ID_MARK, ID_MARK_ALL, ID_FORMAT_FONT, ID_FORMAT_COLOR, ID_FILE_PAGE_SETUP,
                   ID_SYNC_SENTENCE, ID_TRANS_SENTENCE, ID_TRANS_FILES, ID_TRANS_REST, ID_TRANS_ALL,
                   ID_TRANS_OPTIONS, ID_TRANSDIR_DIALOG, ID_FORMAT_TRANSFER, ID_DICT_SETTINGS,
                   ID_SPELL_SENTENCE, ID_SPELL_TEXT, ID_SPELL_REST})
        OnUpdateCommandUI(id, unlessBusy);
    // In other editions this function registers no state for the command.
    if (m_nEdition == kEditionFull)
        OnUpdateCommandUI(ID_IDIOMS, unlessBusy);
    for (int id : {ID_MESSAGES, ID_SCENARIO_MANAGER, ID_LOOKUP_WORD, ID_SHOW_UNKNOWN_WORDS})
        OnUpdateCommandUI(id, always);
    OnUpdateCommandUI(ID_EDIT_REMOVE_ALTERNATIVES, [this](CCmdUI& ui) {
        CLKView* target = LKView(GetOutputView());
        ui.Enable(!isbusy && target && target->GetTextLength() > 0);
    });
    OnUpdateCommandUI(ID_STATISTICS, [this](CCmdUI& ui) {
        // The pointer is tested first because the dialog may not exist yet.
        ui.Enable(m_pStatDlg && m_pStatDlg->Used() && !isbusy);
    });
    OnUpdateCommandUIRange(ID_TRANSDIR_FIRST, ID_TRANSDIR_LAST, [this](CCmdUI& ui) {
        // Turns the id into a zero-based direction: ID_TRANSDIR_FIRST + 2 gives index 2, marked
        // when g_nTransDir is 2.
        OnUpdateTransDir(&ui, ui.m_nID - ID_TRANSDIR_FIRST);
    });

    // The classic toolbars, the rulers, page width and control characters.
    const std::pair<int, QToolBar * CMainFrame::*> bars[] = {
        {ID_VIEW_TOOLBAR, &CMainFrame::m_wndToolBar},
        {ID_VIEW_FORMATBAR, &CMainFrame::m_wndFormatBar},
        {ID_VIEW_CHARMAPBAR, &CMainFrame::m_wndCharMapBar}};
    for (const auto& [id, bar] : bars)
        OnUpdateCommandUI(id, [this, bar = bar](CCmdUI& ui) {
            ui.Enable(!isbusy);
            // The member pointer is resolved at each update, so a bar created after registration
            // is still found; a null bar shows as unchecked.
            const QToolBar* b = this->*bar;
            ui.SetCheck(b && b->isVisible() ? 1 : 0);
        });
    const std::pair<int, bool> rulers[] = {{ID_RULER_SOURCE, true}, {ID_RULER_TARGET, false}};
    for (const auto& [id, source] : rulers)
        OnUpdateCommandUI(id, [this, source = source](CCmdUI& ui) {
            ui.Enable(!isbusy);
            // The side is fixed by the command, whichever view is active.
            CLKView* view = LKView(source ? GetInputView() : GetOutputView());
            if (view && view->Ruler())
                ui.SetCheck(view->RulerVisible() ? 1 : 0);
        });
    OnUpdateCommandUI(ID_ZOOM_PAGE, [this](CCmdUI& ui) {
        ui.Enable(!isbusy);
        // The record may be null; the check mark then keeps its last value.
        if (const ViewSettingsRecord* record = ActiveViewSettings())
            ui.SetCheck(record->isPageView ? 1 : 0);
    });
    OnUpdateCommandUI(ID_VIEW_CONTROL_CHARS, [this](CCmdUI& ui) {
        ui.Enable(!isbusy);
        if (const TextControl* c = ActiveControl())
            ui.SetCheck((c->ViewOptions() & kViewShowControlChars) ? 1 : 0);
    });
}

} // namespace lark
