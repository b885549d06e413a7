// Scenarios in the running program: loading a template or project into it,
// saving the current settings under a key, the scenario manager and the
// names it shows.
#include "app/projekt.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/archive_set.h"
#include "outside/recallpane/recallpane.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "panes/scenarios/projekt_dlg.h"
#include "platform/bars/command_bars.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QDir>
#include <QToolBar>

namespace lark {

namespace {

constexpr int kTemplateText = 111;
constexpr int kProjectText = 312;
constexpr int kOpenedText = 61420;
constexpr int kSavedText = 61421;
constexpr int kDeletedText = 61422;
constexpr int kNotDeletedText = 421;
constexpr int kOverwriteText = 422;
constexpr int kUnreadableText = 25312;
constexpr int kProjectOpenedState = 5;

QString currentKey() {
    return CProjekt::CurrentKey();
}

bool isCurrentKey(const QString& key) {
    return key.compare(currentKey(), Qt::CaseInsensitive) == 0;
}

// A word of a "(Word)" text without its parentheses.
QString bareWord(int id) {
    QString word = ResString(id).trimmed();
    // Each parenthesis is tested on its own, so a text that has just one or none still comes
    // through.
    if (word.startsWith(u'('))
        word.remove(0, 1);
    if (word.endsWith(u')'))
        word.chop(1);
    return word;
}

// The scenario keeps the archives the sentence archive works with; loading
// it makes them the archive settings again.
void takeArchivesIntoScenario(lksettings::CSAOptionen* archive) {
    const recallpane::ArchiveSettings settings = recallpane::ArchiveSet::ReadSettings();
    archive->SetArchives(settings.active, settings.further);
}

void giveArchivesFromScenario(const lksettings::CSAOptionen* archive) {
    // A scenario without an active archive has nothing to give, and the present archive settings
    // stay.
    if (archive->GetActiveArchive().isEmpty())
        return;
    recallpane::ArchiveSettings settings = recallpane::ArchiveSet::ReadSettings();
    if (settings.active == archive->GetActiveArchive() &&
        settings.further == archive->GetFurtherArchives())
        return;
    settings.active = archive->GetActiveArchive();
    settings.further = archive->GetFurtherArchives();
    // The active archive must not be listed a second time: active A with further A, B is written
    // as active A with further B.
    settings.further.removeAll(settings.active);
    recallpane::ArchiveSet::WriteSettings(settings, nullptr);
}

} // namespace

int CMainFrame::RegisterScenarioCommands() {
    OnCommand(cmd::ID_SCENARIO_MANAGER, [this] { OnProjekt(); });
    return 1;
}

// The flags are bits: 1 marks the template, 2 the project, and 3 sets or clears both marks in one
// call.
void CMainFrame::SetScenarioChanged(int flags, bool on) {
    if (flags & 1)
        CurrentProjekt().SetTemplateChanged(on);
    if (flags & 2)
        CurrentProjekt().SetProjectChanged(on);
}

// Moves the marker to the front as a plain word: if the project marker reads "(Project)", "Letters
// (Project)" becomes "Project Letters". A name without a marker comes back unchanged.
QString CMainFrame::KochMirEinSzenario(const QString& displayName) {
    for (int id : {kTemplateText, kProjectText}) {
        const QString marker = ResString(id);
        // An empty marker has to be skipped, because QString::contains is true for an empty string
        // and every name would match.
        if (marker.isEmpty() || !displayName.contains(marker))
            continue;
        QString name = displayName;
        name.remove(marker);
        return bareWord(id) + u' ' + name.trimmed();
    }
    return displayName;
}

// Reads a scenario, applies it to the options, translator, dictionaries and archives, and then
// copies the result into the current key. False is returned just for an invalid key, a cancelled
// question or a text that could not be saved, all before the scenario is switched. Problems found
// later are collected, shown at the end and do not undo the load.
bool CMainFrame::LadeProjekt(const QString& key, bool reopenViews) {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    CProjekt& scenario = CurrentProjekt();
    // An empty key reloads the working settings.
    const QString loadKey = key.isEmpty() ? currentKey() : key;
    if (!lksettings::COptionen::IsValidProjektKey(loadKey)) {
        QApplication::beep();
        return false;
    }
    // A project's texts replace those in the views: unsaved text is asked
    // about before anything changes, and Cancel leaves everything as it was.
    const bool project = loadKey.startsWith(u'P');
    if (project && reopenViews) {
        for (ILKTextView* view : {GetInputView(), GetOutputView()}) {
            CLKView* textView = LKView(view);
            if (!textView)
                continue;
            const int answer = textView->PromptSaveChanges();
            if (answer == IDCANCEL)
                return false;
            // Yes counts only when the file was written and no changes remain; otherwise the load
            // stops before the text could be replaced.
            if (answer == IDYES && (!textView->OnFileSave() || textView->ChangeCounter() != 0))
                return false;
            if (answer == IDNO)
                textView->SetChangeCounter(0);
        }
    }

    // Holds the loaded key for the length of the load, so that the steps below see that scenario;
    // it returns to currentKey() once the settings are copied.
    scenario.m_strCurrentKey = loadKey;
    // For an empty or current key the earlier choice stays, and the name shown further down is
    // taken from it.
    if (!key.isEmpty() && !isCurrentKey(key))
        scenario.m_strChosenKey = key;
    QStringList problems;
    if (opt) {
        // The key must be selected before ReadRegProjekt, which takes no key of its own.
        opt->SetProjekt(lksettings::QESstring(loadKey));
        opt->ReadRegProjekt();
        problems = opt->ProjektProblems();
        // A named scenario brings the direction it was saved in.
        const int direction = opt->GetProjektTransDir();
        // A negative direction is ignored, and so is one already in use. m_bLoadingScenario is set
        // around ChangeTransDir so that code running inside it can tell a scenario load from a
        // change made by the user.
        if (!isCurrentKey(loadKey) && direction >= 0 && direction != g_nTransDir) {
            m_bLoadingScenario = 1;
            ChangeTransDir(direction);
            m_bLoadingScenario = 0;
            // Makes certain that loadKey is the selected key after the change of direction, since
            // the checks and the folder below belong to it.
            opt->SetProjekt(lksettings::QESstring(loadKey));
        }
        lexpanes32::CheckOptionsOfEXT(tonguekit::GetOptionSect(opt->GetTransDir()), &problems);
        // Values that were just read are not changes by the user. Without this reset
        // SuggestScenarioName would find a freshly loaded scenario altered.
        opt->ProjektChanged(false);
        opt->WriteRegMRU();
        scenario.m_strFolder = opt->GetProjektPath().str();
    }
    // Areas the scenario names are the areas; detection would replace them.
    if (lexpanes32::StoredSubjectAreaCount() > 0) {
        m_bAutoSubjectAreas = 0;
        if (lksettings::CUebersetzer* t = lksettings::GetPUebersetzer())
            t->SetAutoSetSubjAreas(false);
    }
    // A handle of -1 means that there is no translator to bring up to date.
    if (g_hTranslator != -1) {
        const int handle = int(g_hTranslator);
        lexpanes32::AttachTranslator(handle, 2);
        ApplyTransDirOptions(true);
        // The order matters here: the list is reset and the old dictionaries are closed before
        // InitDictsFromEXT opens those of the scenario. Closing afterwards would take the new ones
        // away again.
        relay32::DictReSetSGList(handle);
        relay32::CloseAllDict(handle);
        lexpanes32::InitDictsFromEXT(handle, 1, this);
        // The reset list takes the scenario's areas, as a new translator does.
        relay32::ReloadGlobalSGList(handle);
        if (tonguekit::GetSubjSect(g_nTransDir))
            if (std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(handle)) {
                // The selections are put into the fetched list first, and SetGlobalSGList then
                // hands that list back to the translator.
                lexpanes32::TransferSelectionsFromExtSG(list.get());
                relay32::SetGlobalSGList(handle, list.get());
            }
    } else {
        // The frame's own copy of the line-break option follows the
        // scenario; the next translator takes the rest.
        ApplyTransDirOptions(false);
    }
    if (HasArchive()) {
        // The archive settings are written before LKTMReInit, so that a running archive starts
        // again with the scenario's archives. One that is not started is left alone.
        if (lksettings::CSAOptionen* archive = lksettings::GetPSatzarchiveCLT())
            giveArchivesFromScenario(archive);
        if (recallpane::LKTMIsStarted())
            recallpane::LKTMReInit(this, g_nTransDir, m_nGuiLang, 1);
    }
    if (scenario.IsProject()) {
        LoadUserWordList(reopenViews);
        // Cleared after the word list is loaded, so that loading it does not count as a change to
        // the project.
        scenario.SetProjectChanged(false);
    }
    // The loaded settings become the working settings, and the work goes
    // on in them: the scenario itself changes only when it is saved again.
    SaveScenario(currentKey());
    scenario.m_strCurrentKey = currentKey();
    if (opt) {
        // SaveScenario was given a key and therefore put back the selection it found, which was
        // loadKey. The current key has to be selected again here, or later changes would go to the
        // named scenario.
        opt->SetProjekt(lksettings::QESstring(currentKey()));
        opt->ProjektChanged(false);
    }

    // Reloading the working settings keeps the name of the scenario they last came from.
    if (!isCurrentKey(loadKey))
        m_strScenario = loadKey;
    if (m_pAssistant)
        m_pAssistant->ClearHistory();
    AssiCreatestate(kProjectOpenedState, false, false);
    AssiInstantiateTemplate(QStringLiteral("_T_PROJ_"), AssiGetScenarioName());
    const QString shown = KochMirEinSzenario(CProjekt::GetListBoxName(scenario.m_strChosenKey));
    const QString opened = ResString(kOpenedText);
    if (!shown.isEmpty() && !opened.isEmpty() && !isCurrentKey(loadKey))
        AssiSetStatus(FormatPrintf(opened, {shown}), true);

    if (!problems.isEmpty())
        MessageBox(
            FormatPrintf(ResString(kUnreadableText), {CProjekt::GetListBoxName(loadKey).isEmpty()
                                                          ? loadKey
                                                          : CProjekt::GetListBoxName(loadKey),
                                                      problems.join(u'\n')}),
            ResString(IDS_CAPTION), MB_ICONEXCLAMATION, this);
    return true;
}

// With a key, the settings are written under it and the previous selection is restored at the end.
// With an empty key they go under m_strChosenKey, which then stays selected. If the key cannot be
// selected, nothing is written.
void CMainFrame::SaveScenario(const QString& key) {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    CProjekt& scenario = CurrentProjekt();
    QString remembered;
    const QString rememberedFolder = scenario.m_strFolder;
    if (opt) {
        remembered = opt->GetProjekt().str();
        if (!opt->SetProjekt(lksettings::QESstring(key.isEmpty() ? scenario.m_strChosenKey : key)))
            return;
        // A project written under its key keeps its word list in its own
        // folder.
        if (opt->GetProjekt().str().startsWith(u'P')) {
            // The folder is switched for this save only and created at once, so that it exists
            // before anything is written to it.
            scenario.m_strFolder = opt->GetProjektPath().str();
            QDir().mkpath(scenario.m_strFolder);
        }
    }
    // The key was selected above, before the first WriteReg call; moving these calls ahead of
    // SetProjekt would write them under the previous selection.
    if (lksettings::CWoerterbuecher* dictionaries = lksettings::GetPWoerterbuecher())
        dictionaries->WriteReg();
    if (lksettings::CUebersetzer* translator = lksettings::GetPUebersetzer())
        translator->WriteReg();
    // The full edition keeps its archives with the scenario; the basic one
    // writes the archive options as they are; the middle one has none.
    if (m_nEdition != kEditionMiddle) {
        if (lksettings::CSAOptionen* archive = lksettings::GetPSatzarchiveCLT()) {
            if (HasArchive())
                takeArchivesIntoScenario(archive);
            archive->WriteReg();
        }
    }
    // The save questions belong to closing alone. At other times just the source view's state is
    // stored, and only for a project whose template part has changed.
    if (m_bClosing) {
        SaveViewTextsOnExit();
    } else if (scenario.IsProject() && scenario.GetTemplateChanged()) {
        if (CLKView* source = LKView(GetInputView()))
            source->SaveViewState(0);
    }
    // What is written for the whole program is also kept with the scenario.
    if (m_wndSplitter && m_wndToolBar && m_wndFormatBar && m_wndCharMapBar && m_wndStandardBar)
        SaveUserSettings();
    else if (lksettings::CLKGui* gui = lksettings::GetPLKGui())
        gui->WriteReg();
    if (m_commandBars)
        m_commandBars->SaveState(QStringLiteral("CommandBars"));
    WriteProfileInt(QStringLiteral("Design"), QStringLiteral("Type"), m_nDesignType);
    WriteProfileInt(QStringLiteral("Toolbar"), QStringLiteral("Size"), m_nToolbarSize);
    if (opt) {
        opt->SetProjektValue(QStringLiteral("DesignType"), m_nDesignType);
        opt->SetProjektValue(QStringLiteral("ToolbarSize"), m_nToolbarSize);
        opt->SetProjektValue(QStringLiteral("CommandBars"), saveState());
        // Comes after the SetProjektValue calls, so that their values are part of what is saved.
        opt->SaveProjekt2File();
        if (!key.isEmpty())
            opt->SetProjekt(lksettings::QESstring(remembered));
    }
    // Gives the running scenario its own folder back, whichever key was saved.
    scenario.m_strFolder = rememberedFolder;
}

void CMainFrame::SaveViewTextsOnExit() {
    for (ILKTextView* view : {GetInputView(), GetOutputView()}) {
        CLKView* textView = LKView(view);
        if (!textView)
            continue;
        // Cancel matches neither branch: the text is not saved, its change counter stays, and
        // closing is not stopped from here. The view state is stored after any answer.
        const int answer = textView->PromptSaveChanges();
        if (answer == IDYES)
            textView->OnFileSave();
        else if (answer == IDNO)
            textView->SetChangeCounter(0);
        textView->SaveViewState(0);
    }
}

// Works out the name the manager offers for saving. An empty result means there is nothing to
// offer, and in that case the working settings are saved as a side effect.
QString CMainFrame::SuggestScenarioName(const QString& chosenKey) {
    const CProjekt& scenario = CurrentProjekt();
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    const bool builtIn = CProjekt::IsBuiltInTemplate(chosenKey);
    const bool unnamed = chosenKey.isEmpty() || isCurrentKey(chosenKey);
    const bool changed = opt && opt->ProjektChanged();
    const bool templateChanged = scenario.GetTemplateChanged();
    const bool projectChanged = scenario.GetProjectChanged();
    const bool isProject = scenario.IsProject();
    // The first match wins, so the order of the tests counts. A named project with only
    // projectChanged set fails the built-in, unnamed and non-project tests and reaches 5, which
    // offers its own name. A built-in "General" with changed options stops at 6 and is offered as
    // "General1". If no test matches, 1 remains.
    int situation = 1;
    if (builtIn && changed)
        situation = 6;
    else if (builtIn && (templateChanged || projectChanged))
        situation = 7;
    else if (unnamed && changed && !templateChanged)
        situation = 1;
    else if (unnamed && changed && templateChanged)
        situation = 2;
    else if (!isProject && changed && !templateChanged)
        situation = 3;
    else if (!isProject && changed && templateChanged && !unnamed)
        situation = 4;
    else if (isProject && (projectChanged || changed))
        situation = 5;
    switch (situation) {
    case 3:
    case 4:
    case 5:
        return CProjekt::GetPlainName(chosenKey);
    case 6:
    case 7:
        // Changed built-in settings are offered under a new name.
        return CProjekt::GetPlainName(chosenKey) + u'1';
    default:
        // Passing the key explicitly makes SaveScenario restore the selected key, and
        // m_strChosenKey stays untouched for the dialog.
        SaveScenario(currentKey());
        return QString();
    }
}

void CMainFrame::OnProjekt() {
    // A running translation keeps its settings and its texts.
    if (IsTranslationRunning()) {
        QApplication::beep();
        return;
    }
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    CProjekt& scenario = CurrentProjekt();
    // Deleting shows the manager again with the list that is left.
    for (;;) {
        // Worked out anew in each round, because a deletion can leave the chosen key empty.
        const QString suggestion = SuggestScenarioName(scenario.m_strChosenKey);
        // The dialog reports its choice through m_strChosenKey, so the old value is kept for the
        // paths that give up.
        const QString chosenBefore = scenario.m_strChosenKey;
        ProjektDlg dialog(this, suggestion);
        const int result = dialog.Run();
        // A result other than OK, save or delete is treated like Cancel.
        if (result == IDCANCEL || (result != IDOK && result != ProjektDlg::kResultSave &&
                                   result != ProjektDlg::kResultDelete)) {
            scenario.m_strChosenKey = chosenBefore;
            break;
        }
        QString chosen = scenario.m_strChosenKey;
        // Empty when no such scenario is stored; otherwise the key as it is stored, which may
        // differ from what was typed.
        const QString stored =
            opt ? opt->FindProjekt(lksettings::QESstring(chosen)).str() : QString();
        const QString shown = CProjekt::GetListBoxName(stored.isEmpty() ? chosen : stored);
        if (result == ProjektDlg::kResultSave) {
            if (!stored.isEmpty()) {
                const int answer =
                    MessageBox(shown + u'\n' + ResString(kOverwriteText), ResString(IDS_CAPTION),
                               MB_YESNO | MB_ICONQUESTION, this);
                // Declining to overwrite closes the manager and restores the earlier choice; the
                // dialog is not shown again.
                if (answer != IDYES) {
                    scenario.m_strChosenKey = chosenBefore;
                    break;
                }
                // The stored spelling is kept: one scenario, not two.
                chosen = stored;
                scenario.m_strChosenKey = chosen;
            }
            AssiSetStatus(FormatPrintf(ResString(kSavedText), {shown}), true);
            // Saving comes first and the load follows, which makes m_strScenario name the scenario
            // just written.
            SaveScenario(chosen);
            // The texts in the views are those just saved: they stay.
            LadeProjekt(chosen, false);
        } else if (result == IDOK) {
            // A refused load, for instance after Cancel in a save question, brings the earlier
            // choice back.
            if (!LadeProjekt(chosen))
                scenario.m_strChosenKey = chosenBefore;
        } else {
            // Without an options object the deletion counts as failed.
            const int failed = opt ? opt->DeleteProjekt(lksettings::QESstring(chosen)) : 1;
            // If the key chosen before is the one picked for deletion, as with "PLetters" and
            // "pletters", the choice becomes empty; otherwise the earlier choice survives.
            scenario.m_strChosenKey =
                chosenBefore.compare(chosen, Qt::CaseInsensitive) == 0 ? QString() : chosenBefore;
            // The assistant no longer names a scenario that is gone.
            if (failed == 0 && m_strScenario.compare(chosen, Qt::CaseInsensitive) == 0)
                m_strScenario.clear();
            if (failed == 0)
                AssiSetStatus(FormatPrintf(ResString(kDeletedText), {shown}), true);
            else
                MessageBox(shown + u'\n' + ResString(kNotDeletedText), ResString(IDS_CAPTION),
                           MB_ICONEXCLAMATION, this);
            // Needed inside the loop because continue passes over the same call after it, and the
            // assistant should be up to date while the manager is open again.
            AssiInstantiateTemplate(QStringLiteral("_T_PROJ_"), AssiGetScenarioName());
            continue;
        }
        break;
    }
    AssiInstantiateTemplate(QStringLiteral("_T_PROJ_"), AssiGetScenarioName());
}

} // namespace lark
