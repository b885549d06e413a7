// Choosing a word alternative in the target text: the reading under the
// selection becomes the chosen one of its group, the word in front of the
// group takes its wording, and the unit keeps its list so that the next
// translation of the sentence (or, for "always", of every sentence) hands
// the choice to the engine.
#include "frame/main_frame.h"
#include "frame/unit_alternatives.h"
#include "frame/view_access.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "outside/lksettings/lksettings.h"
#include "platform/bars/command_bars.h"
#include "platform/message_box.h"
#include "platform/popup_menu.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStatusBar>
#include <exception>
#include <memory>

namespace lark {

namespace {

constexpr int kStrRemoveAlternativesQuestion = 61476;
constexpr int kLongestGroup = 510;
constexpr int kMostPasses = 60000;

} // namespace

int CMainFrame::FindWordAlternative(int start, int end, int* unitIndex, int* block,
                                    int* alternative, std::vector<basekit::CAlternatives>** list) {
    auto* target = dynamic_cast<COutputView*>(GetOutputView());
    return target
               ? target->findAlternativeBySelection(start, end, unitIndex, block, alternative, list)
               : -1;
}

bool CMainFrame::CanUseWordAlternative(bool always) {
    if (lksettings::CUebersetzer* translator = lksettings::GetPUebersetzer()) {
        if (always ? !translator->GetUseGlobalAlternativesInTranslation()
                   : !translator->GetUseSentenceAlternativesInTranslation())
            return false;
    }
    if (isbusy != 0)
        return false;
    CLKView* view = LKView(GetOutputView());
    if (!view || dynamic_cast<ILKTextView*>(GetActiveView()) != GetOutputView())
        return false;
    int lo = 0, hi = 0;
    view->GetSelectionRange(&lo, &hi);
    int block = 0, n = 0;
    AlternativesList* list = nullptr;
    if (FindWordAlternative(lo, std::max(lo, hi - 1), nullptr, &block, &n, &list) != 0 || !list)
        return false;
    basekit::IAW_Translation_t t;
    return (*list)[size_t(block - 1)].getSelectableWATranslation(n, t) == 0 &&
           (t.usable == 'y' || t.usable == 'u');
}

bool CMainFrame::UseWordAlternative(bool always) {
    if (!CanUseWordAlternative(always))
        return false;
    auto* view = dynamic_cast<COutputView*>(GetOutputView());
    TextControl* control = ControlOf(view);
    if (!control)
        return false;
    int lo = 0, hi = 0;
    view->GetSelectionRange(&lo, &hi);
    int block = 0, n = 0;
    AlternativesList* list = nullptr;
    FindWordAlternative(lo, std::max(lo, hi - 1), nullptr, &block, &n, &list);
    basekit::CAlternatives& group = (*list)[size_t(block - 1)];
    long open = -1, close = -1;
    group.getBlockBoundaries(open, close);
    // The reading the text shows in front of the group. A click on a reading
    // chooses it in its group before the menu comes up, so the group's
    // choice does not say what the text shows: the text does.
    QString shown;
    for (int k = 1; k <= group.getAlternativeCount(); ++k) {
        const QString reading = group.getAlternativeText(k);
        const int at = int(open) - 1 - int(reading.size());
        QString there;
        if (!reading.isEmpty() && reading.size() > shown.size() && at >= 0 &&
            view->GetTextFromPos(there, at, int(reading.size()) + 1) && there == reading + u' ')
            shown = reading;
    }

    basekit::CAlternatives chosen;
    if (!view->checkMarkAlternatives(lo, std::max(lo, hi - 1), always, &chosen))
        return false;
    const QString wanted = group.getAlternativeText(group.getSelectedAlternative());

    // The word stands before the group, separated by one blank. Only when
    // the text there reads as one of the group's readings is it replaced: an
    // edit by the user is never overwritten.
    const int wordStart = int(open) - 1 - int(shown.size());
    if (!shown.isEmpty() && shown != wanted) {
        SystemModeGuard quiet(view);
        view->SetSelection(wordStart, wordStart + int(shown.size()));
        if (control->ReplaceSelection(wanted)) {
            const int delta = int(wanted.size()) - int(shown.size());
            m_internalTM.modifyTarget(wordStart, delta, wordStart, wordStart + int(shown.size()));
            lo += delta;
            hi += delta;
        }
        view->SetSelection(lo, hi);
    }

    if (always && chosen.isSelectedWAKnown()) {
        bool found = false;
        for (basekit::CAlternatives* preset : m_presetAlternatives)
            if (preset && preset->equalBase(chosen)) {
                preset->selectAlternative(chosen.getSelectedAlternative());
                found = true;
            }
        if (!found)
            m_presetAlternatives.push_back(new basekit::CAlternatives(chosen));
    }
    return true;
}

void CMainFrame::OnWAUseTranslation() {
    UseWordAlternative(false);
}

void CMainFrame::OnWAUseTranslationGlobally() {
    UseWordAlternative(true);
}

void CMainFrame::OnEditRemoveAlternatives() {
    QString question = ResString(kStrRemoveAlternativesQuestion);
    if (question.isEmpty())
        question = QStringLiteral("Delete all word-alternatives from the target text?");
    if (MessageBox(question, windowTitle(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    if (CLKView* view = LKView(GetOutputView())) {
        if (TextControl* control = ControlOf(view)) {
            SystemModeGuard quiet(view);
            view->SetScreenUpdates(false);
            QString text = control->PlainText();
            int from = 0;
            for (int pass = 0; pass < kMostPasses; ++pass) {
                const int open = int(text.indexOf(u'{', from));
                if (open < 0)
                    break;
                // The group closes at the first "}" behind its "{"; another
                // "{" first means this one was plain text. A "}" before the
                // "{" is never part of a group, so user text stays.
                const int close = int(text.indexOf(u'}', open + 1));
                if (close < 0)
                    break;
                const int again = int(text.indexOf(u'{', open + 1));
                if (again >= 0 && again < close) {
                    from = again;
                    continue;
                }
                if (close + 1 - open > kLongestGroup) {
                    from = close + 1;
                    continue;
                }
                const int at = m_internalTM.findTranslationUnitAtTargetPosition(open);
                CInternalTranslationUnit* unit =
                    at >= 0 ? m_internalTM.getTranslationUnitAt(at) : nullptr;
                int lo = open;
                if (lo > 0 && text.at(lo - 1) == u' ')
                    --lo; // the blank that separates the group from its word
                const int removed = close + 1 - lo;
                view->SetSelection(lo, close + 1);
                if (!control->ReplaceSelection(QString()))
                    break;
                text.remove(lo, removed);
                DropAlternatives(unit);
                m_internalTM.modifyTarget(lo, -removed, -1, -1);
                from = lo;
            }
            view->SetScreenUpdates(true);
            view->SetSelection(0, 0);
        }
    }
    if (CLKView* source = LKView(GetInputView())) {
        SystemModeGuard quiet(source);
        source->SetSelection(0, 0);
    }
    for (int i = m_nSentInfo - 1; i >= 0; --i)
        if (SentInfo* record = m_ppSentInfo[size_t(i)]) {
            SentTranslations plain;
            for (const QString& t : record->translations)
                plain << RemoveBraceGroups(t);
            plain.squeeze();
            record->translations = plain;
        }
    ShowSentenceAtCaret(true);
}

int CMainFrame::RegisterWordAlternativeCommands() {
    OnCommand(ID_EDIT_REMOVE_ALTERNATIVES, [this] { OnEditRemoveAlternatives(); });
    OnCommand(ID_WA_USE_TRANSLATION, [this] { OnWAUseTranslation(); });
    OnCommand(ID_WA_USE_TRANSLATION_GLOBALLY, [this] { OnWAUseTranslationGlobally(); });
    OnUpdateCommandUI(ID_WA_USE_TRANSLATION,
                      [this](CCmdUI& ui) { ui.Enable(CanUseWordAlternative(false)); });
    OnUpdateCommandUI(ID_WA_USE_TRANSLATION_GLOBALLY,
                      [this](CCmdUI& ui) { ui.Enable(CanUseWordAlternative(true)); });
    return 1;
}

QString CMainFrame::GetWordAlternativesStatus() const {
    lksettings::CUebersetzer* translator = lksettings::GetPUebersetzer();
    if (!translator)
        return {};
    int v = 10;
    translator->GetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, v);
    int row = 5;
    if (v == 0)
        row = 0;
    else if (v < 0 || v <= 10)
        row = 1;
    else if (v <= 20)
        row = 2;
    else if (v <= 40)
        row = 3;
    else if (v <= 94)
        row = 4;
    // "Word Alternatives" and the level, from the string tables.
    const ResLanguage language = ResLanguageFromGui(m_nGuiLang);
    return ResString(IDS_WORD_ALT_LEVEL_PREFIX, language) +
           ResString(IDS_WORD_ALT_LEVEL_FIRST + row, language);
}

void CMainFrame::TrackContextMenu(int menuId, int speechMenuId, const QPoint& globalPos) {
    if (!m_commandBars)
        return;
    std::unique_ptr<QMenu> menu(m_commandBars->LoadPopupMenu(menuId, this));
    if (!menu)
        return;
    if (speechMenuId != 0) {
        // The speech pop-up's entries are shared with the menu: it lives as
        // long as the menu does.
        if (QMenu* speech = m_commandBars->LoadPopupMenu(speechMenuId, menu.get()))
            MergeContextMenu(menu.get(), speech, false);
    }
    RunPopupMenu(menu.get(), globalPos);
}

int CMainFrame::SelectCorrespondingSentence(int selectOwn) {
    return SelectSentencePair(selectOwn, true, true);
}

namespace {

QString LeadingBlanks(const QString& s) {
    qsizetype n = 0;
    while (n < s.size() && s.at(n).isSpace())
        ++n;
    return s.left(n);
}

QString TrailingBlanks(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.mid(n);
}

constexpr int kStrCannotSelectAutomatically = 61442;
constexpr int kStrCannotSelect = 61444;
constexpr int kStrAlternativeSelected = 61445;
constexpr int kStrOriginalSelected = 61446;
constexpr int kUseAlternativeTextChars = 2048;

// Replaces [start, start + length) of a view's text so that the field the
// text lies in keeps it: text put in at a field's edge would fall outside
// the field, so the new text goes in behind the old first character, and
// the old characters go afterwards.
bool ReplaceInField(CLKView* view, TextControl* control, int start, int length,
                    const QString& text) {
    if (length < 2 || text.isEmpty()) {
        view->SetSelection(start, start + length);
        return control->ReplaceSelection(text);
    }
    view->SetSelection(start + 1, start + 1);
    if (!control->ReplaceSelection(text))
        return false;
    view->SetSelection(start, start + 1);
    control->ReplaceSelection(QString());
    const int rest = start + int(text.size());
    view->SetSelection(rest, rest + length - 1);
    return control->ReplaceSelection(QString());
}

} // namespace

void CMainFrame::OnUseAlternative(int recordIndex, int index) {
    SentInfo* record = SentInfoAt(recordIndex);
    if (!record)
        return;
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    TextControl* tc = ControlOf(target);
    auto focusBack = [this] {
        if (CView* active = GetActiveView())
            active->setFocus();
    };
    if (!source || !tc) {
        focusBack();
        return;
    }
    int sourceStart = 0, sourceEnd = 0;
    source->GetSelection(&sourceStart, &sourceEnd);

    // The sentence's own target range: its field while the fields stand,
    // else the range the run recorded. Only text inside it is replaced, so
    // that no other sentence is ever touched.
    int lo = -1, hi = -1;
    FieldRange range;
    if (record->targetField > 0 && tc->GetFieldRange(record->targetField, &range)) {
        const Selection sel = FieldSelection(range);
        lo = std::min(sel.first, sel.second);
        hi = std::max(sel.first, sel.second);
    } else if (record->targetStart >= 0 && record->targetEnd >= record->targetStart) {
        lo = record->targetStart;
        hi = record->targetEnd;
    }
    QString sentence;
    try {
        if (lo >= 0 && hi > lo)
            target->GetTextFromPos(sentence, lo, std::min(hi - lo, kUseAlternativeTextChars));
    } catch (const std::exception&) {
        sentence.clear();
    }
    const QString chosen = index >= 0 && index < record->translations.size()
                               ? record->translations.at(index).left(kUseAlternativeTextChars)
                               : QString();
    const QString wanted = LeadingBlanks(sentence) + chosen + TrailingBlanks(sentence);
    const QString wantedCore = wanted.trimmed();

    QString status;
    bool done = false;
    if (chosen.trimmed().isEmpty()) {
        status = ResString(kStrCannotSelect);
        done = true;
    } else if (!sentence.isEmpty()) {
        for (const QString& shown : record->translations) {
            if (shown.trimmed().isEmpty())
                continue;
            const qsizetype at = sentence.indexOf(shown);
            if (at < 0)
                continue;
            if (sentence.contains(wantedCore)) {
                status = ResString(kStrOriginalSelected);
            } else {
                const QString replacement =
                    LeadingBlanks(shown) + chosen.trimmed() + TrailingBlanks(shown);
                // Only the part that differs is replaced: the sentence's
                // field and formatting around it stay where they are.
                qsizetype head = 0;
                while (head < shown.size() && head < replacement.size() &&
                       shown.at(head) == replacement.at(head))
                    ++head;
                qsizetype tail = 0;
                while (tail < shown.size() - head && tail < replacement.size() - head &&
                       shown.at(shown.size() - 1 - tail) ==
                           replacement.at(replacement.size() - 1 - tail))
                    ++tail;
                const int from = lo + int(at + head);
                const int oldLength = int(shown.size() - head - tail);
                const QString inserted = replacement.mid(head, replacement.size() - head - tail);
                SystemModeGuard quiet(target);
                // The choice is one step of undo, which gives the text back
                // exactly as it stood before it.
                tc->BeginEditGroup();
                const bool replaced = ReplaceInField(target, tc, from, oldLength, inserted);
                tc->EndEditGroup();
                if (!replaced)
                    break;
                const int delta = int(inserted.size()) - oldLength;
                m_internalTM.modifyTarget(from, delta, from, from + oldLength);
                // Records that know their place only by positions follow.
                for (int i = 0; i < m_nSentInfo; ++i) {
                    SentInfo* other = m_ppSentInfo[size_t(i)];
                    if (!other || other->targetField > 0)
                        continue;
                    if (other == record) {
                        other->targetEnd += delta;
                    } else if (other->targetStart >= hi) {
                        other->targetStart += delta;
                        other->targetEnd += delta;
                    }
                }
                const int replacedAt = lo + int(at);
                target->SetSelection(replacedAt, replacedAt + int(replacement.size()));
                status = ResString(kStrAlternativeSelected);
            }
            done = true;
            break; // one replacement: the sentence is done
        }
    }
    if (!done) {
        status = ResString(kStrCannotSelectAutomatically);
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->setText(wanted);
    }
    {
        SystemModeGuard quiet(source);
        source->SetSelection(sourceStart, sourceEnd);
    }
    if (m_wndStatusBar && !status.isEmpty())
        m_wndStatusBar->showMessage(status);
    if (m_pSentInfoDlg && !status.isEmpty()) {
        m_pSentInfoDlg->addMessage(status);
        // The pane shows the message with the record at once.
        m_pSentInfoDlg->ShowSentence(record, nullptr, nullptr);
    }
    focusBack();
}

} // namespace lark
