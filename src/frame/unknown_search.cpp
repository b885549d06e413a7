// The unknown-word search: the source text goes to the dispatcher sentence
// by sentence; each answer (kind 58) brings the sentence's unknown words,
// which join the list and are marked in the sentence, and then the next
// sentence is sent. The window stays responsive in between.
#include "app/text_view_iface.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/view_boundary_cache.h"
#include "outside/relay32/relay32.h"
#include "platform/ini_file.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "services/subject_areas/subject_areas.h"
#include "services/unknown_words/word_marks.h"
#include "views/lk_view.h"

#include <QStatusBar>

namespace lark {

namespace {

constexpr int kUnknownWordsPane = 259;

void ShowSpellStatus(QStatusBar* bar, int id) {
    const QString text = ResString(id);
    if (bar && !text.isEmpty())
        bar->showMessage(text);
}

// Takes the unknown-word marks off [start, end) of the control's text.
void Unmark(TextControl& control, int start, int end) {
    control.SetSelection({start, end});
    control.ChangeCharAttributes(kUnknownWordOff);
}

} // namespace

void CMainFrame::RegisterSpellCommands() {
    OnCommand(ID_SPELL_SENTENCE, [this] { OnSpellCheckSentence(); });
    OnCommand(ID_SPELL_TEXT, [this] { OnSpellCheckText(); });
    OnCommand(ID_SPELL_REST, [this] { OnSpellCheckRest(); });
    OnCommand(ID_SHOW_UNKNOWN_WORDS, [this] { OnShowUnknownWords(); });
    const auto notBusy = [this](CCmdUI& ui) { ui.Enable(isbusy == 0); };
    for (int id : {ID_SPELL_SENTENCE, ID_SPELL_TEXT, ID_SPELL_REST})
        OnUpdateCommandUI(id, notBusy);
}

void CMainFrame::OnShowUnknownWords() {
    if (m_pUnknownWordsDlg)
        OnShowPane(kUnknownWordsPane);
}

void CMainFrame::OnSpellCheckSentence() {
    m_bStopSpellCheck = 0;
    OnShowUnknownWords();
    CheckSelection();
}

void CMainFrame::OnSpellCheckText() {
    m_bStopSpellCheck = 0;
    OnShowUnknownWords();
    CheckWholeText();
}

void CMainFrame::OnSpellCheckRest() {
    m_bStopSpellCheck = 0;
    m_unknownWords.clear();
    OnShowUnknownWords();
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control || m_bSpellSearchRunning)
        return;
    SetActiveView(source);
    const Selection sel = control->GetSelection();
    const int low = std::max(0, std::min(sel.first, sel.second));
    {
        SystemModeGuard quiet(source);
        const int busyChange = isbusychange;
        isbusychange = 1;
        Unmark(*control, low, control->TextLength());
        control->SetSelection({low, low});
        isbusychange = busyChange;
    }
    m_spellRange.m_nSpellPos = m_spellRange.m_nSpellSegEnd = m_spellRange.m_nSpellCaret = low;
    m_spellRange.m_nSpellEnd = control->TextLength();
    // Every start marks the frame busy (so that no translation run shares
    // the sentence buffer); the end clears only what the start set.
    m_bSpellSetBusy = isbusy == 0;
    isbusy = 1;
    m_bSpellSearchRunning = 1;
    StartUWordSelection();
}

void CMainFrame::CheckSelection() {
    m_bStopSpellCheck = 0;
    m_unknownWords.clear();
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control || m_bSpellSearchRunning)
        return;
    SetActiveView(source);
    const Selection sel = control->GetSelection();
    const int low = std::max(0, std::min(sel.first, sel.second));
    const int high = std::max(low, std::max(sel.first, sel.second));
    {
        SystemModeGuard quiet(source);
        const int busyChange = isbusychange;
        isbusychange = 1;
        Unmark(*control, low, high);
        control->SetSelection({sel.first, sel.second});
        isbusychange = busyChange;
    }
    m_spellRange.m_nSpellPos = m_spellRange.m_nSpellSegEnd = m_spellRange.m_nSpellCaret = low;
    m_spellRange.m_nSpellEnd = high;
    m_bSpellSetBusy = isbusy == 0;
    isbusy = 1;
    m_bSpellSearchRunning = 1;
    StartUWordSelection();
}

void CMainFrame::CheckWholeText() {
    m_bStopSpellCheck = 0;
    m_unknownWords.clear();
    if (m_bSpellSearchRunning)
        return;
    ClearUnknownWords();
    if (!HandleTransLoading())
        return;
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control)
        return;
    m_bSpellSetBusy = isbusy == 0;
    isbusy = 1;
    SetActiveView(source);
    {
        SystemModeGuard quiet(source);
        const int busyChange = isbusychange;
        isbusychange = 1;
        Unmark(*control, 0, control->TextLength());
        control->SetSelection({0, 0});
        isbusychange = busyChange;
    }
    m_spellRange.m_nSpellPos = m_spellRange.m_nSpellSegEnd = m_spellRange.m_nSpellCaret = 0;
    m_spellRange.m_nSpellEnd = control->TextLength();
    m_bSpellSearchRunning = 1;
    StartUWordSelection();
}

void CMainFrame::AutoCheckUnknownWords(int start, int end) {
    // The user can switch the check off in the design folder's preferences.
    const QString prefs = m_strDesignDir + QStringLiteral("UsrPrefs.cfg");
    if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("NoCheck"), 0, prefs) != 0)
        return;
    if (m_bSpellSearchRunning || !HandleTransLoading())
        return;
    m_bStopSpellCheck = 0;
    relay32::StartSACount(int(g_hTranslator), 1);
    if (start == -1 && end == -1) {
        CheckWholeText();
        return;
    }
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control)
        return;
    SetActiveView(source);
    {
        SystemModeGuard quiet(source);
        control->SetSelection({start, end});
    }
    CheckSelection();
}

void CMainFrame::StartUWordSelection() {
    if (m_pAssistant) {
        const QString progress = ResString(61424);
        if (!progress.isEmpty())
            m_pAssistant->SetStatus(progress, false);
    }
    ShowSpellStatus(m_wndStatusBar, 61461);
    CLKView* source = LKView(GetInputView());
    if (!source || !HandleTransLoading()) {
        // Nothing can be sent: the chain ends here.
        m_bStopSpellCheck = 1;
        EndUWordSelection();
        return;
    }
    SetActiveView(source);
    const int pos = m_spellRange.m_nSpellPos;
    m_nSpellStepStart = pos;
    QString window;
    m_spellRange.m_nSpellOffset = source->CopyTextFromPosToBuf(window, pos);
    const int windowStart = pos - m_spellRange.m_nSpellOffset;
    // The table-cell clamp of the segmenter reads the cache of this window.
    if (m_boundaryCache)
        m_boundaryCache->Update(dynamic_cast<IBoundaryView*>(source), m_spellRange.m_nSpellOffset,
                                windowStart);
    int lb = 0, rb = 0;
    MyGetSegment(g_hTranslator, window, m_spellRange.m_nSpellOffset, m_nOptionValue, &lb, &rb,
                 source);
    lb = std::clamp(lb, 0, int(window.size()));
    rb = std::clamp(rb, lb, int(window.size()));
    m_spellRange.m_nSpellPos = windowStart + lb;
    m_spellRange.m_nSpellSegEnd = windowStart + rb;
    InSentence = window.mid(lb, rb - lb);
    if (m_pUnknownWordsDlg) {
        m_pUnknownWordsDlg->UpdateLanguageCode();
        m_pUnknownWordsDlg->SetSuggestSpelling(true);
    }
    if (relay32::StartFindUnknownWords(int(g_hTranslator), this, InSentence) != relay32::Ok) {
        m_bStopSpellCheck = 1;
        EndUWordSelection();
    }
}

void CMainFrame::EndUWordSelection() {
    // An answer nobody asked for (a search already over) changes nothing.
    if (!m_bSpellSearchRunning)
        return;
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    const int sentenceStart = m_spellRange.m_nSpellPos;
    const int sentenceEnd = m_spellRange.m_nSpellSegEnd;
    if (AddUnknownWords(m_szUnknownList1, m_szUnknownList2) && !m_unknownWords.isEmpty() &&
        control) {
        SystemModeGuard quiet(source);
        const int busyChange = isbusychange;
        isbusychange = 1;
        MarkWordsInText(*control, m_unknownWords, sentenceStart, sentenceEnd, true);
        isbusychange = busyChange;
    }
    m_szUnknownList1.clear();
    m_szUnknownList2.clear();
    m_unknownWords.clear();
    InSentence.clear();
    // The search always moves on: an answer whose sentence does not end
    // behind the point it was asked for ends the search.
    const bool advanced = sentenceEnd > m_nSpellStepStart;
    m_spellRange.m_nSpellPos = sentenceEnd;
    if (advanced && m_spellRange.m_nSpellPos < m_spellRange.m_nSpellEnd && !m_bStopSpellCheck) {
        StartUWordSelection();
        return;
    }

    // The end of the search.
    m_bSpellSearchRunning = 0;
    const bool stopped = m_bStopSpellCheck != 0;
    const QString done = ResString(61270);
    if (!done.isEmpty()) {
        ShowSpellStatus(m_wndStatusBar, 61270);
        if (m_pAssistant) {
            const QString cancelled = ResString(61448);
            m_pAssistant->SetStatus(stopped && !cancelled.isEmpty() ? cancelled : done, true);
        }
    }
    if (m_pUnknownWordsDlg && !stopped) {
        m_pUnknownWordsDlg->SetSuggestSpelling(false);
        const int n = int(m_pUnknownWordsDlg->Words().size());
        if (n > 0 && m_pAssistant)
            m_pAssistant->SetStatus(
                ResString(61456).replace(QStringLiteral("%1"), QString::number(n)), true);
    }
    if (control) {
        SystemModeGuard quiet(source);
        const int caret = std::clamp(m_spellRange.m_nSpellCaret, 0, control->TextLength());
        control->SetSelection({caret, caret});
    }
    if (source)
        source->KeepCaretVisible();
    if (m_bSpellSetBusy)
        isbusy = 0;
    m_bSpellSetBusy = 0;
    if (g_hTranslator != -1)
        DetectSubjectAreas();
}

void CMainFrame::DetectSubjectAreas() {
    const int handle = int(g_hTranslator);
    std::vector<relay32::FreqSA> table;
    relay32::GetFreqSA(handle, table);
    relay32::StartSACount(handle, 0);
    // The areas found become a list of the translator's kind, all of them
    // selected; without the translator's list nothing is handed back.
    relay32::ReloadGlobalSGList(handle);
    const std::shared_ptr<relay32::SGList> global = relay32::GetGlobalSGList(handle);
    std::unique_ptr<relay32::SGList> detected;
    if (global) {
        detected = relay32::CreateSGList(global->count());
        if (detected) {
            relay32::CopySGList(detected.get(), global.get(), 13, m_nGuiLang);
            for (relay32::SGEntry& e : detected->entries)
                e.selected = 0;
        }
    }
    if (m_bAutoSubjectAreas)
        m_nPrevSubjectArea = m_nSubjectArea;
    QStringList names;
    m_nBestSubjectArea = -1;
    int bestCount = -1;
    for (size_t i = 0; i < table.size() && i < 5 && !table[i].key.isEmpty(); ++i) {
        const int number = SubjectAreaNumber(table[i].key);
        // The first of equal counts wins.
        if (number != 0 && table[i].count > bestCount) {
            m_nBestSubjectArea = number;
            bestCount = table[i].count;
        }
        int index = -1;
        if (detected && relay32::FindInternSG(detected.get(), table[i].key, &index) && index >= 0 &&
            index < detected->count())
            detected->entries[size_t(index)].selected = 1;
        QString name = number ? SubjectAreaName(number, m_nGuiLang) : table[i].key;
        if (!number && detected && index >= 0 && index < detected->count() &&
            !detected->entries[size_t(index)].name.isEmpty())
            name = detected->entries[size_t(index)].name;
        names.append(name);
    }
    if (m_bAutoSubjectAreas) {
        m_nSubjectArea = m_nBestSubjectArea == -1 ? 0 : m_nBestSubjectArea;
        if (detected && global) {
            relay32::TransferSelectionsSG(global.get(), detected.get(), m_nGuiLang);
            relay32::SetGlobalSGList(handle, global.get());
        }
    }
    // At most 255 characters of names, however long they are.
    const QString list = names.join(QStringLiteral(", ")).left(255);
    if (list.isEmpty() || !m_pAssistant)
        return;
    QString message = ResString(61419);
    if (message.isEmpty())
        message = QStringLiteral("%s");
    QString part =
        QStringLiteral("<b><a href=\"cmd:subjareas\">") + list + QStringLiteral("</a></b>");
    const auto append = [&part](int id) { part += ResString(id); };
    if (m_bAutoSubjectAreas) {
        append(61462);
#if LARK_EDITION == 0
        append(61469);
#endif
    } else {
        // The areas selected now, in the same words as the found ones.
        QStringList selected;
        if (global)
            for (const relay32::SGEntry& e : global->entries)
                if (e.selected) {
                    const int number = SubjectAreaNumber(e.key);
                    selected.append(number ? SubjectAreaName(number, m_nGuiLang) : e.name);
                }
        if (selected.join(QStringLiteral(", ")) != list) {
            append(61453);
#if LARK_EDITION == 0
            append(61470);
#endif
        }
    }
    const QString tag = QStringLiteral("_T_AUTOSUBMSG_");
    message.replace(QStringLiteral("%s"), part);
    m_pAssistant->SetStatus(u'<' + tag + u'>' + message + QStringLiteral("</") + tag + u'>', false);
}

} // namespace lark
