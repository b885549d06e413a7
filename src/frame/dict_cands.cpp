// Dictionary candidates (full and middle editions): the frame feeds the
// learning library the source and target text of one translation unit
// after the other (the current sentence, the sentences from the caret on,
// or all of them); the library ranks what it proposes in its own dialog.
#include "frame/main_frame.h"

#include "frame/view_access.h"
#include "model/internal_translation_unit.h"
#include "outside/acquirekit/acquirekit.h"
#include "outside/lksettings/lksettings.h"
#include "views/lk_view.h"

#include <QCoreApplication>

namespace lark {

namespace {

// The library takes at most this many characters of a side.
constexpr int kSideChars = 5119;

// The unit's text of one side without its paddings: from behind the padding
// before the left boundary to ahead of the padding after the right one.
QString UnitText(CLKView* view, int left, int right, int padBefore, int padAfter) {
    const int from = left + std::max(0, padBefore);
    const int to = right - std::max(0, padAfter); // inclusive
    if (!view || left < 0 || to < from)
        return {};
    return view->TextRange(from, std::min(to - from + 1, kSideChars));
}

// Ends the secondary translator on every way out of a run.
struct SecondaryTranslator {
    ~SecondaryTranslator() { acquirekit::AQ_DestroySecondaryTranslator(); }
};

} // namespace

int CMainFrame::GetDictCands() {
    // The basic edition has no dictionary candidates: no menu, key or link
    // reaches them there.
    if (m_nEdition == kEditionBasic)
        return 0;
    CInternalTranslationUnit* unit = m_internalTM.getCurrentTranslationUnit();
    lksettings::COptionen* options = lksettings::GetPOptionen();
    if (!unit || !options)
        return 1;
    const int guiLang = options->GetGuiLang();
    if (!HandleTransLoading())
        return 1;
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    if (!source || !target)
        return 1;
    const QString sourceText =
        UnitText(source, unit->getSourceLBoundary(), unit->getSourceRBoundary(),
                 unit->getSourcePaddingBefore(), unit->getSourcePaddingAfter());
    const QString targetText =
        UnitText(target, unit->getTargetLBoundary(), unit->getTargetRBoundary(),
                 unit->getTargetPaddingBefore(), unit->getTargetPaddingAfter());
    const int result = acquirekit::AQW_ExtractAndShowDictCandidates(
        sourceText, targetText, g_hTranslator, -1, g_nTransDir, guiLang, 0);
    if (result < 0)
        return 0;
    acquirekit::AQW_StartDictCandidatesDialog(this, m_nGuiLang);
    return 1;
}

int CMainFrame::OnGetDictCands(unsigned id) {
    if (m_nEdition == kEditionBasic)
        return 1;
    if (id != ID_DICTCANDS_SENTENCE && id != ID_DICTCANDS_FROMCARET && id != ID_DICTCANDS_WHOLETEXT)
        return 0;
    lksettings::COptionen* options = lksettings::GetPOptionen();
    if (!options)
        return 1;
    const int guiLang = options->GetGuiLang();
    acquirekit::AQ_CreateSecondaryTranslator(guiLang, g_nTransDir);
    SecondaryTranslator endOfRun;
    acquirekit::AQW_CreateDictCandidatesDialog(this, guiLang, false);
    acquirekit::AQW_StartDictCandidatesDialog(this, guiLang);
    const int units = m_internalTM.numTranslationUnits();

    CLKView* active = ActiveLKView();
    if (!active)
        active = LKView(GetInputView());
    const bool sourceSide = active == LKView(GetInputView());
    CLKView* other = LKView(sourceSide ? GetOutputView() : GetInputView());
    if (!active || !other)
        return 1;

    int a = 0, b = 0;
    active->GetSelection(&a, &b);
    const int pos = std::min(a, b);
    int index = sourceSide ? m_internalTM.findTranslationUnitAtSourcePosition(pos)
                           : m_internalTM.findTranslationUnitAtTargetPosition(pos);
    if (index < 0) {
        if (pos >= active->GetTextLength())
            index = m_internalTM.findLastTranslationUnit();
        if (index < 0)
            return 1;
    }
    m_internalTM.setCurrentTranslationUnit(index);

    if (id == ID_DICTCANDS_SENTENCE) {
        acquirekit::AQW_DictCandsDlgSetTotalSentenceCount(1);
        acquirekit::AQW_DictCandsDlgSetLastSentenceIndex(1);
        GetDictCands();
        return 1;
    }
    const int first = id == ID_DICTCANDS_FROMCARET ? index : 0;
    acquirekit::AQW_DictCandsDlgSetTotalSentenceCount(id == ID_DICTCANDS_FROMCARET ? units - index
                                                                                   : units);
    int number = 0;
    for (int slot = first; slot <= m_internalTM.findLastTranslationUnit(); ++slot) {
        if (!m_internalTM.getTranslationUnitAt(slot))
            continue;
        acquirekit::AQW_DictCandsDlgSetLastSentenceIndex(++number);
        m_internalTM.setCurrentTranslationUnit(slot);
        if (!GetDictCands())
            break;
        // The window keeps painting between units; input waits for the end
        // of the run, so that no command changes the units under it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        update();
    }
    return 1;
}

int CMainFrame::RegisterDictCandCommands() {
    if (m_nEdition != kEditionBasic)
        for (int id : {ID_DICTCANDS_SENTENCE, ID_DICTCANDS_FROMCARET, ID_DICTCANDS_WHOLETEXT})
            OnCommand(id, [this, id] { OnGetDictCands(unsigned(id)); });
    OnUpdateCommandUIRange(ID_DICTCANDS_SENTENCE, ID_DICTCANDS_WHOLETEXT,
                           [this](CCmdUI& ui) { OnUpdateGetDictCands(ui); });
    return 1;
}

} // namespace lark
