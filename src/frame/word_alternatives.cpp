// Choosing a word alternative in the target text: the reading under the
// selection becomes the chosen one of its group, the word in front of the
// group takes its wording, and the unit keeps its list so that the next
// translation of the sentence (or, for "always", of every sentence) hands
// the choice to the engine.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "outside/lksettings/lksettings.h"
#include "platform/message_box.h"
#include "platform/res_string.h"

namespace lark {

namespace {

using AlternativesList = std::vector<basekit::CAlternatives>;

AlternativesList* ListOf(CInternalTranslationUnit* unit) {
    if (!unit)
        return nullptr;
    auto* attr = dynamic_cast<CTUBinaryAttribute*>(unit->getUserAttr(kWordAlternativesAttr));
    return attr ? static_cast<AlternativesList*>(attr->getPointerValue()) : nullptr;
}

// Takes the list off the unit: listeners, list and attribute go.
void DropList(CInternalTranslationUnit* unit) {
    if (!unit)
        return;
    if (AlternativesList* list = ListOf(unit)) {
        for (auto& alternative : *list)
            unit->removeTUChangeListener(&alternative);
        delete list;
    }
    if (unit->hasUserAttr(kWordAlternativesAttr))
        unit->deleteUserAttr(kWordAlternativesAttr);
}

constexpr int kStrRemoveAlternativesQuestion = 61476;
constexpr int kLongestGroup = 510;
constexpr int kMostPasses = 60000;

} // namespace

int CMainFrame::FindWordAlternative(int start, int end, int* unitIndex, int* block,
                                    int* alternative, std::vector<basekit::CAlternatives>** list) {
    const int first = m_internalTM.findTranslationUnitAtTargetPosition(start);
    if (first < 0 || first != m_internalTM.findTranslationUnitAtTargetPosition(end))
        return -1;
    CInternalTranslationUnit* unit = m_internalTM.getTranslationUnitAt(first);
    if (!unit)
        return -2;
    AlternativesList* blocks = ListOf(unit);
    if (!blocks)
        return -3;
    for (size_t i = 0; i < blocks->size(); ++i) {
        const basekit::CAlternatives& b = (*blocks)[i];
        const int n = b.IsValid() ? b.findAlternative(start, end) : 0;
        if (n == 0)
            continue;
        if (unitIndex)
            *unitIndex = first;
        if (block)
            *block = int(i) + 1;
        if (alternative)
            *alternative = n;
        if (list)
            *list = blocks;
        return 0;
    }
    return -4;
}

bool CMainFrame::CanUseWordAlternative() {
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
    if (!CanUseWordAlternative())
        return false;
    CLKView* view = LKView(GetOutputView());
    TextControl* control = ControlOf(view);
    if (!control)
        return false;
    int lo = 0, hi = 0;
    view->GetSelectionRange(&lo, &hi);
    int block = 0, n = 0;
    AlternativesList* list = nullptr;
    FindWordAlternative(lo, std::max(lo, hi - 1), nullptr, &block, &n, &list);
    basekit::CAlternatives& group = (*list)[size_t(block - 1)];
    const int previous = std::max(1, group.getSelectedAlternative());
    const QString shown = group.getAlternativeText(previous);
    const QString wanted = group.getAlternativeText(n);
    long open = -1, close = -1;
    group.getBlockBoundaries(open, close);

    // The word stands before the group, separated by one blank. Only when
    // the text there still reads as the reading shown is it replaced: an
    // edit by the user is never overwritten.
    const int wordStart = int(open) - 1 - int(shown.size());
    QString before;
    if (wordStart >= 0 && view->GetTextFromPos(before, wordStart, int(shown.size()) + 1) &&
        before == shown + u' ' && shown != wanted) {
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
    group.selectAlternative(n);

    if (always && group.isSelectedWAKnown()) {
        bool found = false;
        for (basekit::CAlternatives* preset : m_presetAlternatives)
            if (preset && preset->equalBase(group)) {
                preset->selectAlternative(group.getSelectedAlternative());
                found = true;
            }
        if (!found)
            m_presetAlternatives.push_back(new basekit::CAlternatives(group));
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
                DropList(unit);
                m_internalTM.modifyTarget(lo, -removed, -1, -1);
                from = lo;
            }
            view->SetSelection(0, 0);
        }
    }
    if (CLKView* source = LKView(GetInputView())) {
        SystemModeGuard quiet(source);
        source->SetSelection(0, 0);
    }
    for (int i = m_nSentInfo - 1; i >= 0; --i)
        if (SentInfo* record = m_ppSentInfo[size_t(i)])
            for (QString& t : record->translations)
                t = RemoveBraceGroups(t);
}

int CMainFrame::RegisterWordAlternativeCommands() {
    OnCommand(ID_EDIT_REMOVE_ALTERNATIVES, [this] { OnEditRemoveAlternatives(); });
    OnCommand(ID_WA_USE_TRANSLATION, [this] { OnWAUseTranslation(); });
    OnCommand(ID_WA_USE_TRANSLATION_GLOBALLY, [this] { OnWAUseTranslationGlobally(); });
    // Each may be switched off in the translator options.
    OnUpdateCommandUI(ID_WA_USE_TRANSLATION, [this](CCmdUI& ui) {
        const lksettings::CUebersetzer* t = lksettings::GetPUebersetzer();
        ui.Enable((!t || t->GetUseSentenceAlternativesInTranslation()) && CanUseWordAlternative());
    });
    OnUpdateCommandUI(ID_WA_USE_TRANSLATION_GLOBALLY, [this](CCmdUI& ui) {
        const lksettings::CUebersetzer* t = lksettings::GetPUebersetzer();
        ui.Enable((!t || t->GetUseGlobalAlternativesInTranslation()) && CanUseWordAlternative());
    });
    return 1;
}

} // namespace lark
