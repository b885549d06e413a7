// The unknown-word search: the source text goes to the dispatcher sentence
// by sentence; each answer (kind 58) brings the sentence's unknown words,
// which join the list and are marked in the sentence, and then the next
// sentence is sent. The window stays responsive in between.
#include "app/text_view_iface.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/view_boundary_cache.h"
#include "outside/lexpanes32/options.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/ini_file.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "services/subject_areas/subject_areas.h"
#include "services/unknown_words/word_marks.h"
#include "views/lk_view.h"

#include <QShortcut>
#include <QStatusBar>
#include <QWidget>

namespace lark {

namespace {

constexpr int kUnknownWordsPane = 259;
// The source control's mode word at the start of an automatic check and at
// the end of a search.
constexpr quint32 kModeAutoCheck = 2;
constexpr quint32 kModeSearchEnd = 0x4000;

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
    // A search over a long text (the automatic one after an open, too) runs
    // while the user works on: Esc stops it after the sentence at hand, as
    // the assistant's Cancel link does. The key is taken only while a search
    // runs, so Esc keeps its other uses the rest of the time.
    m_pStopSpellKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pStopSpellKey->setObjectName(QStringLiteral("StopSpellCheckKey"));
    m_pStopSpellKey->setEnabled(false);
    connect(m_pStopSpellKey, &QShortcut::activated, this, [this] {
        if (m_search.Running())
            OnAssiStopSpell();
    });
}

void CMainFrame::OnShowUnknownWords() {
    if (m_pUnknownWordsDlg)
        OnShowPane(kUnknownWordsPane);
}

void CMainFrame::OnSpellCheckSentence() {
    m_search.ClearStop();
    OnShowUnknownWords();
    CheckSelection();
}

void CMainFrame::OnSpellCheckText() {
    m_search.ClearStop();
    OnShowUnknownWords();
    CheckWholeText();
}

void CMainFrame::OnSpellCheckRest() {
    m_search.ClearStop();
    m_unknownWords.clear();
    OnShowUnknownWords();
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control || m_search.Running())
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
    // Every start marks the frame busy (so that no translation run shares
    // the sentence buffer); the end clears only what the start set.
    m_search.NoteBusy(isbusy == 0);
    isbusy = 1;
    m_search.Begin(low, control->TextLength());
    StartUWordSelection();
}

void CMainFrame::CheckSelection() {
    m_search.ClearStop();
    m_unknownWords.clear();
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control || m_search.Running())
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
    m_search.NoteBusy(isbusy == 0);
    isbusy = 1;
    m_search.Begin(low, high);
    StartUWordSelection();
}

void CMainFrame::CheckWholeText() {
    m_search.ClearStop();
    m_unknownWords.clear();
    if (m_search.Running())
        return;
    ClearUnknownWords();
    if (!HandleTransLoading())
        return;
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control)
        return;
    m_search.NoteBusy(isbusy == 0);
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
    m_search.Begin(0, control->TextLength());
    StartUWordSelection();
}

void CMainFrame::AutoCheckUnknownWords(int start, int end) {
    // The user can switch the check off in the design folder's preferences.
    const QString prefs = m_strDesignDir + QStringLiteral("UsrPrefs.cfg");
    if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("NoCheck"), 0, prefs) != 0)
        return;
    if (m_search.Running() || !HandleTransLoading())
        return;
    m_search.ClearStop();
    relay32::StartSACount(int(g_hTranslator), 1);
    if (TextControl* control = ControlOf(LKView(GetInputView())))
        control->SetModeWord(kModeAutoCheck);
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

// Said once for the whole search: each sentence saying it again would draw
// the assistant's page anew for every sentence of a long text.
void CMainFrame::StartUWordSelection() {
    if (m_pStopSpellKey)
        m_pStopSpellKey->setEnabled(true);
    if (m_pAssistant) {
        const QString progress = ResString(IDS_ASSI_SPELLCHECK_RUNNING);
        if (!progress.isEmpty())
            m_pAssistant->SetStatus(progress, false);
    }
    ShowSpellStatus(m_wndStatusBar, IDS_SPELLCHECK_RUNNING);
    SendUWordSentence();
}

void CMainFrame::SendUWordSentence() {
    CLKView* source = LKView(GetInputView());
    if (!source || !HandleTransLoading()) {
        // Nothing can be sent: the chain ends here.
        m_search.RequestStop();
        EndUWordSelection();
        return;
    }
    SetActiveView(source);
    int pos = m_search.BeginStep();
    // Blank stretches (empty lines, blanks, tabs) hold no words: they are
    // passed over here, a window at a time, instead of going to the engine
    // one empty paragraph after the other, so that the search takes time
    // by the text's length and not by its count of empty lines.
    QString window;
    int offset = source->CopyTextFromPosToBuf(window, pos);
    const int first = pos;
    const int rangeEnd = m_search.Range().m_nSpellEnd;
    while (pos < rangeEnd) {
        int k = offset;
        while (k < window.size() && window.at(k).isSpace() && pos + (k - offset) < rangeEnd)
            ++k;
        const int skipped = k - offset;
        pos += skipped;
        if (k < window.size() || skipped == 0) {
            offset = k;
            break;
        }
        offset = source->CopyTextFromPosToBuf(window, pos);
    }
    if (pos > first && pos >= rangeEnd) {
        // only blanks up to the end: nothing to ask
        m_search.PassToEnd();
        EndUWordSelection();
        return;
    }
    const int windowStart = pos - offset;
    m_search.SetWindowOffset(offset);
    // The table-cell clamp of the segmenter reads the cache of this window.
    if (m_boundaryCache)
        m_boundaryCache->Update(dynamic_cast<IBoundaryView*>(source), offset, windowStart);
    int lb = 0, rb = 0;
    MyGetSegment(g_hTranslator, window, offset, m_nOptionValue, &lb, &rb, source);
    lb = std::clamp(lb, 0, int(window.size()));
    rb = std::clamp(rb, lb, int(window.size()));
    m_search.SetSentence(windowStart + lb, windowStart + rb);
    InSentence = window.mid(lb, rb - lb);
    if (m_pUnknownWordsDlg) {
        m_pUnknownWordsDlg->UpdateLanguageCode();
        m_pUnknownWordsDlg->SetSuggestSpelling(true);
    }
    if (relay32::StartFindUnknownWords(int(g_hTranslator), this, InSentence) != relay32::Ok) {
        m_search.RequestStop();
        EndUWordSelection();
    }
}

void CMainFrame::EndUWordSelection() {
    // An answer nobody asked for (a search already over) changes nothing.
    if (!m_search.Running())
        return;
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    const int sentenceStart = m_search.Range().m_nSpellPos;
    const int sentenceEnd = m_search.Range().m_nSpellSegEnd;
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
    if (m_search.Advance()) {
        SendUWordSentence();
        return;
    }

    // The end of the search.
    m_search.Finish();
    if (m_pStopSpellKey)
        m_pStopSpellKey->setEnabled(false);
    if (m_pStatDlg)
        m_pStatDlg->SetRunning(false);
    const bool stopped = m_search.StopRequested();
    const QString done = ResString(IDS_SPELLCHECK_DONE);
    if (!done.isEmpty()) {
        ShowSpellStatus(m_wndStatusBar, IDS_SPELLCHECK_DONE);
        if (m_pAssistant) {
            const QString cancelled = ResString(IDS_ASSI_SPELLCHECK_CANCELLED);
            m_pAssistant->SetStatus(stopped && !cancelled.isEmpty() ? cancelled : done, true);
        }
    }
    if (m_pUnknownWordsDlg && !stopped) {
        m_pUnknownWordsDlg->SetSuggestSpelling(false);
        const int n = int(m_pUnknownWordsDlg->Words().size());
        if (n > 0 && m_pAssistant) {
            m_pAssistant->SetStatus(
                ResString(IDS_ASSI_UNKNOWN_WORDS).replace(QStringLiteral("%1"), QString::number(n)),
                true);
            // The count is only seen when one of the two panes is.
            const auto shown = [](IFramePane* pane) {
                return pane && pane->Window() && pane->Window()->isVisible();
            };
            if (!shown(m_pUnknownWordsDlg) && !shown(m_pAssistant))
                ShowAssistantPage();
        }
    }
    if (control) {
        SystemModeGuard quiet(source);
        const int caret = std::clamp(m_search.Range().m_nSpellCaret, 0, control->TextLength());
        control->SetSelection({caret, caret});
    }
    if (source)
        source->KeepCaretVisible();
    if (m_search.TakeBusy())
        isbusy = 0;
    if (control)
        control->SetModeWord(kModeSearchEnd);
    if (g_hTranslator != -1)
        DetectSubjectAreas();
}

void CMainFrame::DetectSubjectAreas() {
    const int handle = int(g_hTranslator);
    std::vector<relay32::FreqSA> table;
    relay32::GetFreqSA(handle, table);
    relay32::StartSACount(handle, 0);
    // The found areas as a list of the translator's kind (their flags set
    // below), and the areas selected before, for the assistant's apply and
    // restore links.
    m_pSubjectAreaList.reset();
    m_pSubjectAreaList2.reset();
    relay32::ReloadGlobalSGList(handle);
    const std::shared_ptr<relay32::SGList> global = relay32::GetGlobalSGList(handle);
    if (global) {
        m_pSubjectAreaList = relay32::CreateSGList(global->count());
        if (m_pSubjectAreaList) {
            relay32::CopySGList(m_pSubjectAreaList.get(), global.get(), 13, m_nGuiLang);
            for (relay32::SGEntry& e : m_pSubjectAreaList->entries)
                e.selected = 0;
        }
    }
    if (m_bAutoSubjectAreas) {
        if (global) {
            m_pSubjectAreaList2 = relay32::CreateSGList(global->count());
            if (m_pSubjectAreaList2) {
                relay32::CopySGList(m_pSubjectAreaList2.get(), global.get(), 13, m_nGuiLang);
                for (size_t i = 0; i < m_pSubjectAreaList2->entries.size(); ++i)
                    m_pSubjectAreaList2->entries[i].selected = global->entries[i].selected;
            }
        }
        m_nPrevSubjectArea = m_nSubjectArea;
    }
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
        if (m_pSubjectAreaList &&
            relay32::FindInternSG(m_pSubjectAreaList.get(), table[i].key, &index) && index >= 0 &&
            index < m_pSubjectAreaList->count())
            m_pSubjectAreaList->entries[size_t(index)].selected = 1;
        QString name;
        lexpanes32::SAInternToExtern(m_nGuiLang, handle, table[i].key, name);
        if (number)
            name = SubjectAreaName(number, m_nGuiLang);
        names.append(name);
    }
    if (m_bAutoSubjectAreas) {
        m_nSubjectArea = m_nBestSubjectArea == -1 ? 0 : m_nBestSubjectArea;
        if (m_pSubjectAreaList && global) {
            relay32::TransferSelectionsSG(global.get(), m_pSubjectAreaList.get(), m_nGuiLang);
            relay32::SetGlobalSGList(handle, global.get());
        }
        // The options and the assistant's page show the areas now in use.
        if (tonguekit::GetOptionSect(g_nTransDir)) {
            relay32::OPTION options;
            relay32::GetOptions(handle, options);
            if (global)
                lexpanes32::TransferSelectionsToExt(global.get());
            relay32::SetOptions(handle, options);
            AssiCreatestate(AssiGetState(), true, true);
        }
    }
    // At most 255 characters of names, however long they are.
    const QString list = names.join(QStringLiteral(", ")).left(255);
    if (list.isEmpty() || !m_pAssistant)
        return;
    QString message = ResString(IDS_ASSI_DOMAIN_RECOGNIZED);
    if (message.isEmpty())
        message = QStringLiteral("%s");
    QString part = QStringLiteral("<b><a href=\"cmd:subjareas\">") + list.toHtmlEscaped() +
                   QStringLiteral("</a></b>");
    const auto append = [&part](int id) { part += ResString(id); };
    if (m_bAutoSubjectAreas) {
        append(IDS_ASSI_MORE_SPECIFIC_SUBJECT);
        if (m_nEdition == kEditionFull)
            append(IDS_ASSI_AUTO_SUBJECTS_OFF);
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
            append(IDS_ASSI_CHECK_SUBJECTS);
            if (m_nEdition == kEditionFull)
                append(IDS_ASSI_AUTO_SUBJECTS_ON);
        }
    }
    const QString tag = QStringLiteral("_T_AUTOSUBMSG_");
    message.replace(QStringLiteral("%s"), part);
    m_pAssistant->SetStatus(u'<' + tag + u'>' + message + QStringLiteral("</") + tag + u'>', false);
}

} // namespace lark
