// Sentence synchronisation: the fields that pair a source sentence with its
// translation lead from the sentence under the caret to its partner in the
// other view, give both texts to the sentence pane, and are checked against
// what the user may have edited since the run.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/boundary_view.h"
#include "model/view_boundary_cache.h"
#include "outside/relay32/relay32.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <algorithm>
#include <exception>

namespace lark {

namespace {

// GetActSentence copies a field's text only when its range is shorter.
constexpr int kActSentenceLimit = 509;
// RealSyncSentence reads each sentence into a 2048-character buffer.
constexpr int kSyncTextChars = 2047;
// Translations of a record looked at by RealSyncSentence.
constexpr int kSyncTranslations = 20;

// Marks the field in its view. The bounds come from FieldSelection, and RangeText starts at the
// same first value, so the mark and the compared text begin at the same place.
void SelectField(CLKView* view, const FieldRange& range) {
    const Selection sel = FieldSelection(range);
    view->SetSelection(sel.first, sel.second);
}

// The text of a field's range as a selection would cover it; empty when the
// read fails.
QString RangeText(CLKView* view, const FieldRange& range) {
    try {
        const int low = FieldSelection(range).first;
        QString text;
        // The count runs from the selection's start to the field's end and is capped at 2047: a
        // sentence of 3000 characters yields its first 2047, and only those enter the comparison.
        view->GetTextFromPos(text, low, std::min(range.end - low, kSyncTextChars));
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

// QString hands back the whole string for a negative count; the clamp here and in First makes that
// an empty piece instead.
QString Last(const QString& text, int count) {
    return text.right(std::max(count, 0));
}

QString First(const QString& text, int count) {
    return text.left(std::max(count, 0));
}

} // namespace

// Indexes count from 0 while the number stored with a field counts from 1, so callers pass number
// - 1. Number 0 thus arrives as -1 and gives null, as does an index past the end.
SentInfo* CMainFrame::SentInfoAt(int index) const {
    if (index < 0 || index >= m_nSentInfo || size_t(index) >= m_ppSentInfo.size())
        return nullptr;
    return m_ppSentInfo[size_t(index)];
}

int CMainFrame::SyncSentence(int selectOwn) {
    return SelectSentencePair(selectOwn, false, false);
}

// Goes from the field at the active view's selection to its record, and from there to the partner
// field in the other view. The own sentence is selected when selectOwn is 0 and left alone
// otherwise. The result is 1 once the record is found, even if the partner cannot be reached,
// unless otherRequired is set.
int CMainFrame::SelectSentencePair(int selectOwn, bool selectionAsIs, bool otherRequired) {
    CLKView* view = LKView(dynamic_cast<ILKTextView*>(GetActiveView()));
    TextControl* control = ControlOf(view);
    if (!control)
        return 0;
    SystemModeGuard quiet(view);
    const int field = view->GetMarkedFieldFromSel(selectionAsIs);
    FieldRange range;
    // The own field is selected before its record is looked up, so a result of 0 does not promise
    // an unchanged selection.
    if (selectOwn == 0 && field > 0 && control->GetFieldRange(field, &range))
        SelectField(view, range);
    if (field <= 0)
        return 0;
    quint32 number = 0;
    if (!control->FieldNumber(field, &number))
        return 0;
    const SentInfo* record = SentInfoAt(int(number) - 1);
    if (!record)
        return 0;
    const bool fromSource = view->Kind() == ViewKind::Source;
    CLKView* other = LKView(fromSource ? GetOutputView() : GetInputView());
    const int otherField = fromSource ? record->targetField : record->sourceField;
    TextControl* otherControl = ControlOf(other);
    if (!otherControl)
        return otherRequired ? 0 : 1;
    SystemModeGuard quietOther(other);
    // Set before the range is asked for: the other control's current field changes even when the
    // range is missing and nothing gets selected there.
    otherControl->SetCurrentField(otherField);
    if (!otherControl->GetFieldRange(otherField, &range))
        return otherRequired ? 0 : 1;
    SelectField(other, range);
    return 1;
}

// Returns the 0-based record index, or -1. An index can come back although a text was not copied:
// a buffer stays as the caller left it when its view, field or length does not qualify, so callers
// pass in empty strings. Either pointer may be null.
int CMainFrame::GetActSentence(QString* source, QString* target) {
    CLKView* view = LKView(dynamic_cast<ILKTextView*>(GetActiveView()));
    TextControl* control = ControlOf(view);
    if (!control)
        return -1;
    int field = 0;
    {
        // The guard covers only the search for the field, the step that moves the caret for a
        // moment; it ends with this block.
        SystemModeGuard quiet(view);
        field = view->GetMarkedFieldFromSelEx();
    }
    if (field <= 0)
        return -1;
    quint32 number = 0;
    if (!control->FieldNumber(field, &number))
        return -1;
    const int index = int(number) - 1;
    const SentInfo* record = SentInfoAt(index);
    if (!record)
        return -1;
    auto copy = [](CLKView* side, int sideField, QString* buffer) {
        TextControl* sideControl = ControlOf(side);
        FieldRange range;
        if (!buffer || !sideControl || !sideControl->GetFieldRange(sideField, &range))
            return;
        // A field from 100 to 608 is 508 long and is copied; one ending at 609 is not, and its
        // buffer stays untouched.
        if (range.end >= range.start && range.end - range.start < kActSentenceLimit)
            *buffer = sideControl->FieldText(sideField);
    };
    copy(LKView(GetInputView()), record->sourceField, source);
    copy(LKView(GetOutputView()), record->targetField, target);
    return index;
}

// Tells whether the sentence cut from the start of text reaches its end. base is where text stands
// in the input view, or -1 when that is unknown.
bool CMainFrame::IsOneSentence(const QString& text, int base) {
    if (!HandleTransLoading())
        return false;
    // Bounds that no call fills in stay at -1 and fail the test at the end.
    int left = -1, right = -1;
    ILKTextView* view = GetInputView();
    auto* bounds = dynamic_cast<IBoundaryView*>(view);
    if (base >= 0 && m_boundaryCache && bounds) {
        // The table-cell clamp reads the cache: it must hold the text where
        // it stands in the view, not whatever window was read last.
        m_boundaryCache->Update(bounds, 0, base);
        MyGetSegment(g_hTranslator, text, 0, m_nOptionValue, &left, &right, view);
    } else {
        // Where the text stands is unknown: no cell can be told apart.
        relay32::GetSegment(int(g_hTranslator), text, 0, m_nOptionValue, 0, &left, &right);
    }
    // For a text of 40 characters, bounds 0 and 40 pass; 0 and 18 mean that a second sentence
    // follows.
    return left == 0 && right >= int(text.size());
}

// The target must equal one of the record's translations apart from outer white space, while the
// source may have been edited to a degree. Only the first 20 translations are looked at.
bool CMainFrame::SyncTextsCorrespond(const SentInfo& record, const QString& sourceText,
                                     const QString& targetText, int sourceStart) {
    const QString s = sourceText.trimmed();
    // Where the trimmed text starts in the source view, when known.
    int base = -1;
    // Leading white space is added to the start: a text at 120 with two blanks in front gives a
    // base of 122.
    if (sourceStart >= 0 && !s.isEmpty())
        base = sourceStart + int(sourceText.indexOf(s));
    const QString t = targetText.trimmed();
    const QString r = record.source.trimmed();
    // Both sources are cut into thirds, rounded down. Pieces of 2n and 2m characters can be equal
    // only if n equals m, so the end tests below can hold for lengths 30 and 32, which both give
    // 10, but not for 30 and 33.
    const int n = int(s.size()) / 3;
    const int m = int(r.size()) / 3;
    const int count = std::min<int>(int(record.translations.size()), kSyncTranslations);
    for (int i = 0; i < count; ++i) {
        // Empty translations are skipped, so that a target text which could not be read, and is
        // therefore empty, finds no match in them.
        const QString& x = record.translations.at(i);
        if (x.isEmpty() || x.trimmed() != t)
            continue;
        bool confirmed = false;
        // The tests run from strict to loose: equal texts, two thirds from both ends, both outer
        // thirds, two thirds from one end, and last the middle third. Below three characters only
        // equality counts, as empty thirds would match each other.
        if (s == r)
            confirmed = true;
        else if (n < 1)
            confirmed = false;
        else if (First(s, 2 * n) == First(r, 2 * m) && Last(s, 2 * n) == Last(r, 2 * m))
            confirmed = true;
        else if (First(s, n) == First(r, m) && Last(s, n) == Last(r, m))
            confirmed = true;
        else if (First(s, 2 * n) == First(r, 2 * m) || Last(s, 2 * n) == Last(r, 2 * m))
            // Only the other end changed: the edit must not have joined a
            // second sentence to it.
            confirmed = IsOneSentence(s, base);
        else
            confirmed = r.size() >= 2 * n && s.mid(n, n) == r.mid(n, n);
        if (confirmed)
            return true;
    }
    return false;
}

// Selects the partner sentence in the target first and checks the texts afterwards. Returns 1 and
// keeps that selection when they correspond; otherwise returns 0 with the target's selection put
// back.
int CMainFrame::RealSyncSentence(int /*unused*/) {
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    TextControl* sourceControl = ControlOf(source);
    TextControl* targetControl = ControlOf(target);
    if (!sourceControl || !targetControl)
        return 0;
    SystemModeGuard quietSource(source);
    SystemModeGuard quietTarget(target);
    int savedFirst = 0, savedSecond = 0;
    target->GetSelection(&savedFirst, &savedSecond);

    bool confirmed = false;
    const int field = source->GetMarkedFieldFromSel(true);
    quint32 number = 0;
    const SentInfo* record = field > 0 && sourceControl->FieldNumber(field, &number)
                                 ? SentInfoAt(int(number) - 1)
                                 : nullptr;
    FieldRange targetRange;
    if (record) {
        targetControl->SetCurrentField(record->targetField);
        // A record whose target field is gone is dropped here, which skips the comparison and ends
        // in the restore below.
        if (!targetControl->GetFieldRange(record->targetField, &targetRange))
            record = nullptr;
    }
    if (record) {
        SelectField(target, targetRange);
        int first = 0, second = 0;
        source->GetSelection(&first, &second);
        FieldRange sourceRange;
        QString sourceText;
        if (sourceControl->GetFieldRange(field, &sourceRange)) {
            SelectField(source, sourceRange);
            sourceText = RangeText(source, sourceRange);
        }
        const QString targetText = RangeText(target, targetRange);
        // The source selection goes back whatever the comparison says; only the target's may stay
        // changed.
        source->SetSelection(first, second);
        // An empty source text may mean that sourceRange was never filled in, so its start is not
        // used and -1 is passed.
        confirmed =
            SyncTextsCorrespond(*record, sourceText, targetText,
                                sourceText.isEmpty() ? -1 : FieldSelection(sourceRange).first);
    }
    if (!confirmed)
        target->SetSelection(savedFirst, savedSecond);
    return confirmed ? 1 : 0;
}

// Collapses the marks to their larger end. The count is of views handled, not of marks that were
// there, so it can be 1 or 2 with nothing marked.
int CMainFrame::RemoveSentenceMarks() {
    int count = 0;
    if (ILKTextView* source = GetInputView()) {
        RemoveMark(source, nullptr);
        ++count;
    }
    // The target keeps its mark while m_nRedoSentInfo holds an index; -1 stands for none.
    if (ILKTextView* target = GetOutputView(); target && m_nRedoSentInfo == -1) {
        RemoveMark(target, nullptr);
        ++count;
    }
    return count;
}

} // namespace lark
