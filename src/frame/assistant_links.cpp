// What the assistant's links do (and the menu commands Translation Options,
// Messages and Statistics): state switches, saving and closing shortcuts,
// the display toggles of the assistant page, subject areas and the options
// dialog, whole or at one section.
#include "app/assistant_states.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/command_registry.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "services/subject_areas/subject_areas.h"
#include "views/lk_view.h"

#include <QCoreApplication>

namespace lark {

namespace {
// Carries out the commands behind the assistant's links and three menu entries.
// RegisterAssistantCommands binds each id to a frame method, and these methods change a flag, a
// view, the options or the engine's subject areas. Where the page depends on the change, they have
// AssiCreatestate rebuild it or fill a single block. Changes to options and subject areas go
// through the engine handle g_hTranslator, so they need HandleTransLoading to succeed or a handle
// other than -1 first.
constexpr int ID_ASSI_NEWTRANS = 61412;
constexpr int ID_ASSI_SAVESOURCE = 61413;
constexpr int ID_ASSI_SAVETARGET = 61414;
constexpr int ID_ASSI_INTERACTIVE = 61415;
constexpr int ID_ASSI_CANCELTRANS = 61416;
constexpr int ID_ASSI_MRUPROJ = 61424;
constexpr int ID_ASSI_MRUTMPL = 61425;
constexpr int ID_ASSI_POSTEDIT = 61426;
constexpr int ID_ASSI_SLANGOPTS = 61430;
constexpr int ID_ASSI_TLANGOPTS = 61431;
constexpr int ID_ASSI_SUBJAREAS = 61432;
constexpr int ID_ASSI_SPELLING = 61433;
constexpr int ID_ASSI_TIMELIMIT = 61434;
constexpr int ID_ASSI_CLOSE = 61435;
constexpr int ID_ASSI_DOPOSTEDIT = 61448;
constexpr int ID_ASSI_STOPSPELL = 61449;
constexpr int ID_ASSI_NORMALCLOSE = 61453;
constexpr int ID_ASSI_OPENDOC = 61454;
constexpr int ID_ASSI_PEDITHELP = 61455;
constexpr int ID_ASSI_TECHVOCS = 61457;
constexpr int ID_ASSI_AUTOSUBJ_ON = 61458;
constexpr int ID_ASSI_AUTOSUBJ_OFF = 61459;
constexpr int ID_SHOW_TOVI = 34036;
constexpr int ID_SHOW_SETTINGS = 34037;
constexpr int ID_TOVI_ON_TOP = 34038;
constexpr int ID_TRANS_MESSAGES = 32817;
constexpr int ID_TRANS_STATISTICS = 33015;
constexpr int ID_TRANS_OPTIONS = 32801;
} // namespace

// The handlers capture the frame itself, so they may run only while it exists.
int CMainFrame::RegisterAssistantCommands() {
    OnCommand(ID_ASSI_NEWTRANS, [this] { OnAssiNewTrans(); });
    OnCommand(ID_ASSI_SAVESOURCE, [this] { OnAssiSaveSource(); });
    OnCommand(ID_ASSI_SAVETARGET, [this] { OnAssiSaveTarget(); });
    OnCommand(ID_ASSI_INTERACTIVE, [this] { OnAssiInteractive(); });
    OnCommand(ID_ASSI_CANCELTRANS, [this] { OnAssiCancelTrans(); });
    OnCommand(ID_ASSI_MRUPROJ, [this] { OnAssiMruProjekt(); });
    OnCommand(ID_ASSI_MRUTMPL, [this] { OnAssiMruVorlage(); });
    OnCommand(ID_ASSI_POSTEDIT, [this] { OnAssiPostEdit(); });
    // The five section links share one method and differ only in the section at which the options
    // dialog opens.
    OnCommand(ID_ASSI_SUBJAREAS, [this] { ShowOptionsSection(lexpanes32::SectionSubjectAreas); });
    OnCommand(ID_ASSI_SLANGOPTS, [this] { ShowOptionsSection(lexpanes32::SectionSource); });
    OnCommand(ID_ASSI_TLANGOPTS, [this] { ShowOptionsSection(lexpanes32::SectionTarget); });
    OnCommand(ID_ASSI_SPELLING, [this] { ShowOptionsSection(lexpanes32::SectionSpelling); });
    OnCommand(ID_ASSI_TIMELIMIT, [this] { ShowOptionsSection(lexpanes32::SectionTimeLimit); });
    OnCommand(ID_ASSI_CLOSE, [this] { OnAssiClose(); });
    OnCommand(ID_ASSI_DOPOSTEDIT, [this] { OnAssiDoPostEdit(); });
    OnCommand(ID_ASSI_STOPSPELL, [this] { OnAssiStopSpell(); });
    OnCommand(ID_ASSI_NORMALCLOSE, [this] { OnAssiNormalClose(); });
    OnCommand(ID_ASSI_OPENDOC, [this] { OnAssiOpenDoc(); });
    OnCommand(ID_ASSI_PEDITHELP, [this] { AssiShowPEHelp(); });
    OnCommand(ID_ASSI_TECHVOCS, [this] { OnAssiTechVocs(); });
    OnCommand(ID_ASSI_AUTOSUBJ_ON, [this] { OnAssiAutoSubjAreasOn(); });
    OnCommand(ID_ASSI_AUTOSUBJ_OFF, [this] { OnAssiAutoSubjAreasOff(); });
    OnCommand(ID_SHOW_TOVI, [this] { OnShowTovi(); });
    OnCommand(ID_SHOW_SETTINGS, [this] { OnShowSettings(); });
    OnCommand(ID_TOVI_ON_TOP, [this] { OnToviOnTop(); });
    OnCommand(ID_TRANS_MESSAGES, [this] { OnTransMessages(); });
    OnCommand(ID_TRANS_STATISTICS, [this] { OnTransStatistics(); });
    OnCommand(ID_TRANS_OPTIONS, [this] { OnTransOptions(); });
    return 1;
}

// ---- states and shortcuts ------------------------------------------------------------------

void CMainFrame::OnAssiInteractive() {
    // Not forced: if the state is already set, the page and its history stay as they are.
    AssiCreatestate(kAssiDirectTrans, false, false);
}

void CMainFrame::OnAssiPostEdit() {
    AssiCreatestate(kAssiPostEdit, false, false);
}

void CMainFrame::OnAssiNormalClose() {
    // Only brings up the closing page; the window is closed by OnAssiClose.
    AssiCreatestate(kAssiAppEnding, false, false);
}

void CMainFrame::OnAssiNewTrans() {
    // The active view is remembered because the loop changes it, and it is set again afterwards.
    CView* active = GetActiveView();
    for (ILKTextView* view : {GetInputView(), GetOutputView()}) {
        if (!view || !m_commands)
            continue;
        // Execute takes only a command id and no view, so each view is made active before its
        // command is run.
        SetActiveView(view->AsView());
        m_commands->Execute(CLKView::ID_FILE_NEW);
    }
    if (active)
        SetActiveView(active);
    AssiCreatestate(kAssiDirectTrans, false, false);
}

// Runs the save command on one of the two views and gives the focus back. The result 1 means that
// the command was issued, not that a file was written; 0 means there was no view or no command
// registry.
int CMainFrame::AssiSaveView(bool source) {
    CView* active = GetActiveView();
    ILKTextView* view = source ? GetInputView() : GetOutputView();
    int result = 0;
    if (view && m_commands) {
        SetActiveView(view->AsView());
        m_commands->Execute(CLKView::ID_FILE_SAVE);
        result = 1;
    }
    if (active)
        SetActiveView(active);
    return result;
}

void CMainFrame::OnAssiOpenDoc() {
    if (CLKView* source = LKView(GetInputView()))
        source->OnFileOpen();
}

void CMainFrame::OnAssiClose() {
    // The closing page offered saving; the user chose to close as it is.
    for (ILKTextView* view : {GetInputView(), GetOutputView()})
        if (CLKView* v = LKView(view))
            v->SetChangeCounter(0);
    close();
}

void CMainFrame::OnAssiStopSpell() {
    // This only asks the search to stop; it does not wait for the end.
    m_search.RequestStop();
}

void CMainFrame::OnAssiCancelTrans() {
    lexpanes32::CancelRunningTranslation();
}

void CMainFrame::OnAssiDoPostEdit() {
    // The sentence pane is opened first, and the target view is made active last, so the work
    // starts in the target text and not in the pane.
    OnShowPane(cmd::ID_PANE_SENTENCE);
    for (ILKTextView* view : {GetInputView(), GetOutputView()})
        if (CLKView* v = LKView(view)) {
            // The guard covers the one selection change of this view and ends with the loop step.
            SystemModeGuard quiet(v);
            // Both texts go back to their beginning, so that source and target start at the same
            // place.
            v->SetSelection(0, 0);
        }
    if (ILKTextView* target = GetOutputView())
        SetActiveView(target->AsView());
}

void CMainFrame::OnAssiMruProjekt() {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return;
    const QString key = opt->GetMRUprojekt().str();
    // The stored key is passed with its leading letter, not the display name shown in the link.
    // Projects and templates are loaded by the same call.
    if (!key.isEmpty())
        LadeProjekt(key);
}

void CMainFrame::OnAssiMruVorlage() {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return;
    const QString key = opt->GetMRUvorlage().str();
    if (!key.isEmpty())
        LadeProjekt(key);
}

void CMainFrame::AssiShowPEHelp() {
    const QString file = ResString(IDS_HELP_FILE);
    if (file.isEmpty())
        return;
    // Indexed by edition, so the order of the three topics must match editions 0, 1 and 2.
    static const char* const topics[] = {"::/TranslationPostEdit.htm",
                                         "::/TranslationPostEditAdv.htm",
                                         "::/TranslationPostEditLite.htm"};
    // Any value outside 0 to 2 falls back to the first topic and keeps the index within the array.
    const int edition = m_nEdition >= 0 && m_nEdition <= 2 ? m_nEdition : 0;
    // The address is the help file in the program's folder followed by the topic, in the HTML Help
    // form with "::/" between the two.
    HtmlHelp(this,
             QCoreApplication::applicationDirPath() + QLatin1Char('/') + file +
                 QString::fromLatin1(topics[edition]),
             0, 0);
}

// ---- display toggles -----------------------------------------------------------------------

void CMainFrame::OnShowTovi() {
    toviNeeded = toviNeeded ? 0 : 1;
    // The Next copy records the user's choice. AssiCreatestate may override toviNeeded for the
    // closing page but leaves this copy alone.
    m_bToviNeededNext = toviNeeded;
    // The state does not change here, so force is needed for the page to be rebuilt; the history
    // is kept.
    AssiCreatestate(AssiGetState(), true, true);
}

void CMainFrame::OnShowSettings() {
    // This flag has no Next copy, as AssiCreatestate never overrides it.
    m_bSettingsActive = m_bSettingsActive ? 0 : 1;
    AssiCreatestate(AssiGetState(), true, true);
}

void CMainFrame::OnToviOnTop() {
    toviOnTop = toviOnTop ? 0 : 1;
    // As with the folding flag, the copy keeps the chosen place when the closing page forces
    // itself on top.
    m_bToviOnTopNext = toviOnTop;
    AssiCreatestate(AssiGetState(), true, true);
}

// ---- options dialogs -----------------------------------------------------------------------

namespace {
// What the options dialog stores outside the option record reaches the
// frame's own copies.
void takeStoredOptions(CMainFrame* frame) {
    frame->LoadSpeechSwitches();
    frame->ApplyIdiomThreshold();
    // Without a translator record the frame keeps its present switch.
    if (const lksettings::CUebersetzer* t = lksettings::GetPUebersetzer())
        frame->m_bAutoSubjectAreas = t->GetAutoSetSubjAreas() ? 1 : 0;
}
} // namespace

// Opens the options dialog at one section and takes over the result. Nothing happens when the
// engine is not loaded or the direction has no option section. OnTransOptions follows the same
// steps with the whole dialog, so a change to the order here belongs there too.
void CMainFrame::ShowOptionsSection(int section) {
    if (!HandleTransLoading())
        return;
    if (!tonguekit::GetOptionSect(g_nTransDir))
        return;
    relay32::OPTION options;
    // The dialog works on this local copy of the engine's options. m_nOptionValue, in contrast, is
    // handed over by pointer.
    relay32::GetOptions(int(g_hTranslator), options);
    if (lexpanes32::OptionsDialogSelect(int(g_hTranslator), this, options, &m_nOptionValue,
                                        section) == 0)
        return;
    // After an accepted dialog the options are stored first, then given to the engine, then the
    // frame's own copies are refreshed. The page comes last because it is filled from all of
    // these.
    lexpanes32::SaveOptionsToEXT(options, m_nOptionValue);
    relay32::SetOptions(int(g_hTranslator), options);
    takeStoredOptions(this);
    AssiCreatestate(AssiGetState(), true, true);
}

void CMainFrame::OnTransOptions() {
    if (!HandleTransLoading())
        return;
    if (!tonguekit::GetOptionSect(g_nTransDir))
        return;
    relay32::OPTION options;
    relay32::GetOptions(int(g_hTranslator), options);
    // A result of 0 leaves before anything is saved or set.
    if (lexpanes32::OptionsDialog(int(g_hTranslator), this, options, &m_nOptionValue) == 0)
        return;
    lexpanes32::SaveOptionsToEXT(options, m_nOptionValue);
    relay32::SetOptions(int(g_hTranslator), options);
    takeStoredOptions(this);
    AssiCreatestate(AssiGetState(), true, true);
}

// ---- subject areas -------------------------------------------------------------------------

void CMainFrame::OnAssiTechVocs() {
    if (!lksettings::GetPOptionen())
        return;
    CTechVocDlg dialog(this, m_nGuiLang);
    // The dialog opens with the current area selected and gives the new one back in the same
    // member.
    dialog.m_nSelection = m_nSubjectArea;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_nSubjectArea = dialog.m_nSelection;
    SetSingleSubjArea(m_nSubjectArea);
    // The options dialog is opened only after the choice has been set, so it starts from the new
    // subject area.
    if (dialog.m_bAdvanced)
        ShowOptionsSection(lexpanes32::SectionSubjectAreas);
}

// Makes area the only selected subject area in the engine. It gives -1 when the engine cannot be
// loaded and 0 otherwise, even if there was no list to change.
int CMainFrame::SetSingleSubjArea(int area) {
    if (!HandleTransLoading())
        return -1;
    const QString key = SubjectAreaKey(area);
    // The list is reloaded before it is fetched, so the copy below is made from the reloaded
    // entries.
    relay32::ReloadGlobalSGList(int(g_hTranslator));
    std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(int(g_hTranslator));
    if (list) {
        // Selections are changed in a copy and then transferred back, so the engine's list takes
        // them over in one step.
        auto copy = relay32::CreateSGList(*list);
        relay32::CopySGList(copy.get(), list.get(), 13, m_nGuiLang);
        for (relay32::SGEntry& e : copy->entries)
            e.selected = 0;
        int index = -1;
        // An area without a key, or with one the list does not contain, leaves every entry
        // unselected.
        if (!key.isEmpty() && relay32::FindInternSG(copy.get(), key, &index))
            copy->entries[size_t(index)].selected = 1;
        relay32::TransferSelectionsSG(list.get(), copy.get(), m_nGuiLang);
        relay32::SetGlobalSGList(int(g_hTranslator), list.get());
    }
    if (tonguekit::GetOptionSect(g_nTransDir)) {
        relay32::OPTION options;
        relay32::GetOptions(int(g_hTranslator), options);
        // The options themselves are read and set back unchanged; the new selection is passed on
        // separately, between the two calls.
        if (list)
            lexpanes32::TransferSelectionsToExt(list.get());
        relay32::SetOptions(int(g_hTranslator), options);
        AssiCreatestate(AssiGetState(), true, true);
    }
    return 0;
}

namespace {
// The translator's list takes the selections of a list the detection kept.
void takeSelections(const relay32::SGList* kept, int guiLang) {
    // Callers must have checked that g_hTranslator is not -1. If kept is null, the reloaded list
    // is set again without any transfer.
    relay32::ReloadGlobalSGList(int(g_hTranslator));
    std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(int(g_hTranslator));
    if (!list)
        return;
    if (kept)
        relay32::TransferSelectionsSG(list.get(), kept, guiLang);
    relay32::SetGlobalSGList(int(g_hTranslator), list.get());
    if (tonguekit::GetOptionSect(g_nTransDir)) {
        relay32::OPTION options;
        relay32::GetOptions(int(g_hTranslator), options);
        lexpanes32::TransferSelectionsToExt(list.get());
        relay32::SetOptions(int(g_hTranslator), options);
    }
}
} // namespace

void CMainFrame::OnAssiAutoSubjAreasOn() {
    // The switch is set and saved before the question, so answering no still leaves the detection
    // on; it only declines the areas already found.
    m_bAutoSubjectAreas = 1;
    if (lksettings::CUebersetzer* t = lksettings::GetPUebersetzer()) {
        t->SetAutoSetSubjAreas(true);
        t->WriteReg();
    }
    if (MessageBox(ResString(IDS_APPLY_IDENTIFIED_SUBJECTS),
                   ResString(IDS_SUBJECT_IDENTIFICATION_ON), MB_YESNO | MB_ICONQUESTION,
                   this) == IDYES) {
        // A negative value means that no best area is known and becomes 0.
        m_nSubjectArea = m_nBestSubjectArea >= 0 ? m_nBestSubjectArea : 0;
        if (g_hTranslator != -1) {
            takeSelections(m_pSubjectAreaList.get(), m_nGuiLang);
            QString subjects;
            // Only the subject block is filled anew. GetSubjHumanText may replace m_nSubjectArea
            // with the number the engine reports.
            if (tonguekit::GetOptionSect(g_nTransDir) && GetSubjHumanText(subjects))
                AssiInstantiateTemplate(QStringLiteral("_T_SUBJ_"), subjects);
        }
    }
    // Blanks the message with the on and off links whatever the answer was. It has to be a space,
    // since AssiInstantiateTemplate ignores an empty value.
    AssiInstantiateTemplate(QStringLiteral("_T_AUTOSUBMSG_"), QStringLiteral(" "));
}

void CMainFrame::OnAssiAutoSubjAreasOff() {
    // The counterpart of switching on: the setting is saved first, and the question concerns only
    // whether the former areas come back.
    m_bAutoSubjectAreas = 0;
    if (lksettings::CUebersetzer* t = lksettings::GetPUebersetzer()) {
        t->SetAutoSetSubjAreas(false);
        t->WriteReg();
    }
    if (MessageBox(ResString(IDS_RESTORE_PREVIOUS_SUBJECTS),
                   ResString(IDS_SUBJECT_IDENTIFICATION_OFF), MB_YESNO | MB_ICONQUESTION,
                   this) == IDYES) {
        m_nSubjectArea = m_nPrevSubjectArea;
        if (g_hTranslator != -1) {
            // The second list holds the earlier selections, matching m_nPrevSubjectArea, while
            // switching on uses the first list with the detected ones.
            takeSelections(m_pSubjectAreaList2.get(), m_nGuiLang);
            // Here the whole page is rebuilt, which brings the template's blocks back. The message
            // is therefore blanked only after this.
            if (tonguekit::GetOptionSect(g_nTransDir))
                AssiCreatestate(AssiGetState(), true, true);
        }
    }
    AssiInstantiateTemplate(QStringLiteral("_T_AUTOSUBMSG_"), QStringLiteral(" "));
}

// ---- panes ---------------------------------------------------------------------------------

void CMainFrame::OnTransMessages() {
    // Only the full edition uses the sentence pane for this command.
    if (m_nEdition != kEditionFull) {
        // These editions have the message list for their messages.
        OnShowMessageList();
        return;
    }
    if (!m_pSentInfoDlg)
        return;
    QString source, target;
    const int index = GetActSentence(&source, &target);
    // The pane is filled before it is shown. Without a current sentence the index is negative, and
    // the pane opens with the content it had.
    if (index >= 0)
        m_pSentInfoDlg->ShowSentence(SentInfoAt(index), &source, &target);
    OnShowPane(cmd::ID_PANE_SENTENCE);
}

void CMainFrame::OnTransStatistics() {
    // Without the statistics dialog the command does nothing.
    if (m_pStatDlg)
        OnShowPane(cmd::ID_PANE_STATISTICS);
}

} // namespace lark
