// Translation fields: every translated source sentence is a field of the
// source control whose number is its record index + 1; its translation is a
// field of the target control (made as it goes in; the ones a run could not
// make are made when it ends), and turns back into a recorded span before the
// rest of the text is translated again. Also the
// formatting carried from the source to the target, the hidden control "HC"
// and the clearing of translations and word alternatives.
#include "frame/main_frame.h"
#include "frame/unit_alternatives.h"
#include "frame/view_access.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>

namespace lark {

namespace {

constexpr int kStrNoSentenceInfo = 61447;
// GetPlainTextFromHC's second road copies at most this many characters.
constexpr int kHCSelectionChars = 511;

void DeleteAllFields(TextControl* control) {
    if (control)
        control->DeleteAllFields();
}

} // namespace

void CMainFrame::RegisterFieldCommands() {
    OnCommand(ID_UNMARK_UNKNOWN_WORDS, [this] { OnUnmarkUnknownWords(); });
    OnCommand(ID_SYNC_SENTENCE, [this] { OnSyncSentence(); });
}

void CMainFrame::InsertTargetFields() {
    CLKView* target = LKView(GetOutputView());
    TextControl* control = ControlOf(target);
    if (!control || bIstInDieBinsenGegangen == 1)
        return;
    SystemModeGuard quiet(target);
    for (int i = 0; i < m_nSentInfo; ++i) {
        SentInfo* record = m_ppSentInfo[size_t(i)];
        // Field ids start at 1: 0 or below is "no target field yet".
        if (!record || record->targetField > 0)
            continue;
        target->SetSelection(record->targetStart, record->targetEnd);
        const int id = control->InsertField(quint32(i + 1));
        if (id <= 0) {
            bIstInDieBinsenGegangen = 1;
            continue;
        }
        record->targetField = id;
    }
}

void CMainFrame::ReleaseTargetFields() {
    QuietViews views(GetInputView(), GetOutputView());
    if (!views.Ready())
        return;
    TextControl* sourceControl = views.sourceControl;
    TextControl* targetControl = views.targetControl;
    // The fields' ranges are read in one pass and the fields go in one
    // change per control: a long text is not laid out once per sentence.
    const std::map<int, FieldRange> targets = targetControl->FieldRanges();
    const int targetLength = targetControl->TextLength();
    std::set<int> orphanedSources;
    for (int i = 0; i < m_nSentInfo; ++i) {
        SentInfo*& record = m_ppSentInfo[size_t(i)];
        if (!record)
            continue;
        const auto found =
            record->targetField > 0 ? targets.find(record->targetField) : targets.end();
        if (found != targets.end()) {
            const Selection span = FieldSelection(found->second);
            record->targetStart = span.first;
            record->targetEnd = span.second;
            record->targetField = -1;
            continue;
        }
        // A record that never got its field (the insertion failed) keeps its
        // recorded span while that span is still in the text.
        if (record->targetField <= 0 && record->targetEnd <= targetLength)
            continue;
        // Its translation was deleted: the sentence has no partner left.
        orphanedSources.insert(record->sourceField);
        // The pane may not keep a record that is gone.
        if (m_pSentInfoDlg)
            m_pSentInfoDlg->ClearLast();
        m_nShownSentence = -2;
        delete record;
        record = nullptr;
    }
    while (m_nSentInfo > 0 && !m_ppSentInfo[size_t(m_nSentInfo - 1)])
        --m_nSentInfo;
    if (!orphanedSources.empty())
        sourceControl->DeleteFields(orphanedSources);
    DeleteAllFields(targetControl);
}

void CMainFrame::ClearTranslations() {
    DeleteAllSentInfo();
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    {
        SystemModeGuard quiet(source);
        DeleteAllFields(ControlOf(source));
    }
    {
        SystemModeGuard quiet(target);
        DeleteAllFields(ControlOf(target));
    }
    m_nShownSentence = -2;
    if (m_pSentInfoDlg) {
        m_pSentInfoDlg->ClearLast();
        const QString page = ResString(kStrNoSentenceInfo);
        m_pSentInfoDlg->ShowPage(page.isEmpty() ? QStringLiteral(" ") : page);
    }
    bIstInDieBinsenGegangen = 0;
}

void CMainFrame::ClearWordAlternatives() {
    // The presets are the frame's own copies.
    for (basekit::CAlternatives* preset : m_presetAlternatives)
        delete preset;
    m_presetAlternatives.clear();
    for (int i = 0; i <= m_internalTM.findLastTranslationUnit(); ++i)
        DropAlternatives(m_internalTM.getTranslationUnitAt(i));
}

void CMainFrame::RemoveAllTranslationUnits() {
    m_internalTM.removeAll();
}

void CMainFrame::SetCursorBehindCharsAfterSentence() {
    CLKView* target = LKView(GetOutputView());
    if (!target)
        return;
    if (m_nTrailing != 0) {
        SystemModeGuard quiet(target);
        int first = 0, second = 0;
        target->GetSelection(&first, &second);
        const int caret = std::max(first, second) + m_nTrailing;
        target->SetSelection(caret, caret);
    }
    if (SentTab != 2 && SentTab != 3)
        return;
    // The sentence closed a table cell (or the cell was empty): the caret
    // goes behind the cell, in the target and then in the source.
    for (CLKView* view : {target, LKView(GetInputView())}) {
        TextControl* control = ControlOf(view);
        if (!control)
            continue;
        const TablePlace place = control->TableAtCaret();
        if (place.table == 0)
            continue;
        CellRange cell;
        if (!control->GetCellRange(place.table, place.row, place.column, &cell))
            continue;
        SystemModeGuard quiet(view);
        // The control keeps one position between a cell's last character and
        // the next cell (or the text behind the table).
        view->SetSelection(cell.last + 2, cell.last + 2);
    }
}

int CMainFrame::CopySourceSelectionToTarget() {
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    TextControl* sourceControl = ControlOf(source);
    TextControl* targetControl = ControlOf(target);
    if (!sourceControl || !targetControl)
        return kLoopFailed;
    try {
        TextTransfer save;
        save.kind = TextTransfer::Own;
        save.selectionOnly = true;
        if (!sourceControl->Save(save))
            return kLoopFailed;
        TextTransfer load;
        load.kind = TextTransfer::Own;
        load.selectionOnly = true;
        load.data = std::move(save.data);
        SystemModeGuard quiet(target);
        if (!targetControl->Load(load))
            return kLoopFailed;
    } catch (const std::bad_alloc&) {
        return kLoopNoTransferRecord;
    }
    return 1;
}

void CMainFrame::CopySourceFontToTarget() {
    QuietViews views(GetInputView(), GetOutputView());
    if (!views.Ready())
        return;
    CLKView* source = views.source;
    TextControl* sourceControl = views.sourceControl;
    TextControl* targetControl = views.targetControl;
    int first = 0, second = 0;
    source->GetSelection(&first, &second);
    FontInfo font = sourceControl->Font();
    if (!font.face.isEmpty() && font.points != 0) {
        targetControl->SetFont(font.face, font.points);
        return;
    }
    // Mixed formatting: the first character of the selection decides.
    const int low = std::min(first, second);
    source->SetSelection(low, low + 1);
    if (font.face.isEmpty()) {
        const FontInfo again = sourceControl->Font();
        if (again.points != 0)
            font.points = again.points;
        font.face = again.face;
        if (!font.face.isEmpty() && font.points != 0)
            targetControl->SetFont(font.face, font.points);
    }
    source->SetSelection(first, second);
}

int CMainFrame::SetPlainTextToHC(const QString& text) {
    auto* hidden = qobject_cast<TextControl*>(m_hHiddenText);
    if (!hidden)
        return 1;
    if (!hidden->SetText(QString()))
        return 1;
    if (!text.isEmpty() && !hidden->ReplaceSelection(text))
        return 1;
    return 0;
}

int CMainFrame::GetPlainTextFromHC(QString& buffer) {
    auto* hidden = qobject_cast<TextControl*>(m_hHiddenText);
    if (!hidden)
        return 1;
    QString text = hidden->PlainText();
    if (text.isEmpty()) {
        hidden->SetSelection({0, -1});
        const Selection all = hidden->GetSelection();
        const int low = std::min(all.first, all.second);
        const int high = std::max(all.first, all.second);
        text = hidden->TextRange(low, std::min(high - low, kHCSelectionChars));
    }
    if (text.isEmpty())
        return 1;
    buffer = text;
    return 0;
}

void CMainFrame::OnUnmarkUnknownWords() {
    CLKView* source = LKView(GetInputView());
    TextControl* control = ControlOf(source);
    if (!control)
        return;
    SystemModeGuard quiet(source);
    int first = 0, second = 0;
    source->GetSelection(&first, &second);
    source->SetSelection(0, source->GetTextLength());
    control->ChangeCharAttributes(kUnknownWordOff);
    source->SetSelection(first, second);
}

} // namespace lark
