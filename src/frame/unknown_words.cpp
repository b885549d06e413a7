// The frame's side of the unknown-words list: the engine's word lists reach
// the pane and the pending list, and a clear takes the marks off the source
// text.
#include "app/projekt.h"
#include "app/text_view_iface.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lksettings/lksettings.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <QCoreApplication>
#include <QStatusBar>

namespace lark {

namespace {
constexpr int kCompoundString = 36;
const QString kWordListName = QStringLiteral("Larkspire_.uwl");

// The folder of the current scenario: the one loading it named, or the
// options library's folder of a project.
QString scenarioFolder() {
    if (!CurrentProjekt().m_strFolder.isEmpty())
        return CurrentProjekt().m_strFolder;
    const lksettings::COptionen* opt = lksettings::GetPOptionen();
    return opt && CurrentProjekt().IsProject() ? QString(opt->GetProjektPath()) : QString();
}
} // namespace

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

void CMainFrame::LoadUserWordList(bool restoreViews) {
    // The scenario's texts come back into the views; unsaved work is asked
    // about first, and a view whose question is cancelled keeps its text.
    for (ILKTextView* view : {GetInputView(), GetOutputView()}) {
        if (!restoreViews)
            break;
        auto* textView = dynamic_cast<CLKView*>(view);
        if (!textView)
            continue;
        const int answer = textView->PromptSaveChanges();
        if (answer == IDCANCEL)
            continue;
        if (answer == IDYES && (!textView->OnFileSave() || textView->ChangeCounter() != 0))
            continue;
        textView->RestoreViewState(1);
    }
    const lksettings::COptionen* opt = lksettings::GetPOptionen();
    QString path = opt ? QString(opt->GetLKUwl()) : QString();
    if (path.isEmpty()) {
        const QString folder = scenarioFolder();
        if (!folder.isEmpty())
            path = folder + u'/' + kWordListName;
    }
    if (m_pUnknownWordsDlg && CurrentProjekt().IsProject() && !path.isEmpty())
        m_pUnknownWordsDlg->LoadWordList(path);
}

void CMainFrame::SaveUserWordList() {
    if (!m_pUnknownWordsDlg)
        return;
    QString folder;
    if (CurrentProjekt().IsProject()) {
        folder = scenarioFolder();
    } else {
        // Without a project the list is kept only when the preferences ask
        // for it, beside the program.
        const QString prefs = m_strDesignDir + QStringLiteral("UsrPrefs.cfg");
        if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("UWLImmer"), 0, prefs) ==
            0)
            return;
        folder = QCoreApplication::applicationDirPath();
    }
    if (!folder.isEmpty())
        m_pUnknownWordsDlg->SaveWordList(folder + u'/' + kWordListName);
}

void CMainFrame::OnViewTextChanged() {
    if (isbusy || isbusychange)
        return;
    ILKTextView* input = GetInputView();
    if (!input || GetActiveView() != input->AsView())
        return;
    TextControl* control = ControlOf(input);
    if (!control)
        return;
    const Selection sel = control->GetSelection();
    if (sel.first != sel.second)
        return;
    // The caret stands in a marked word when the character before it or
    // the one after it carries the mark.
    const int caret = sel.first;
    if (!control->HasUnknownWordAt(caret - 1) && !control->HasUnknownWordAt(caret))
        return;
    // The word runs between the white space around the caret.
    const QString text = control->PlainText();
    int start = qMin(caret, int(text.size()));
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    int end = qMin(caret, int(text.size()));
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    if (end <= start)
        return;
    isbusychange = 1;
    {
        SystemModeGuard mode(input);
        control->SetUnknownWordMark(start, end, false);
    }
    isbusychange = 0;
    if (m_wndStatusBar)
        m_wndStatusBar->showMessage(ResString(IDS_UNKNOWN_WORD_MODIFIED));
}

} // namespace lark
