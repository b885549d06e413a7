// The translation loop: each step picks the next sentence of the source
// view, prepares the target view and the sentence's translation unit and
// hands the sentence to the dispatcher (StartTransSelection); the result
// comes back as a record (OnCopyData -> EndTransSelection), is put into the
// target with the source's formatting and recorded, and the next step is
// posted. A sentence found in memory skips the dispatcher.
#include "app/assistant_states.h"
#include "controls/make_program_path.h"
#include "frame/main_frame.h"
#include "frame/unit_alternatives.h"
#include "frame/view_access.h"
#include "model/boundary_error.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "model/view_boundary_cache.h"
#include "outside/basekit/alternatives.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lkmarkup/lkmarkup.h"
#include "outside/lksettings/lksettings.h"
#include "outside/locutions/locutions.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/messages.h"
#include "platform/mode_words.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace lark {

namespace {

constexpr int kLoopBufferChars = 5120; // InSentence, m_szLead, m_szResult
constexpr int kStatisticsIntervalMs = 250;
constexpr int kHelpFileString = 34001;

struct Sel {
    int a = 0, b = 0;
    int lo() const { return std::min(a, b); }
    int hi() const { return std::max(a, b); }
    bool empty() const { return a == b; }
};

Sel ReadSel(CLKView* view) {
    Sel s;
    view->GetSelection(&s.a, &s.b);
    return s;
}

void SetSel(CLKView* view, int a, int b) {
    view->SetSelection(a, b);
}

// The cell state of a selection. The cache counts a cell's end at its last
// character, the selection one past it.
int CellState(const ViewBoundaryCache* cache, const Sel& sel) {
    if (!cache)
        return 0;
    return cache->GetTableCellState(sel.lo() - (sel.empty() ? 1 : 0), sel.hi() - 1);
}

// The target's edits for one result (the translation, its field, its
// paragraph's format) change the document once, so that the paragraph is
// laid out once for them.
class OneChange {
public:
    explicit OneChange(TextControl* control) : control_(control) {
        if (control_)
            control_->BeginEditGroup();
    }
    ~OneChange() { End(); }
    OneChange(const OneChange&) = delete;
    OneChange& operator=(const OneChange&) = delete;
    void End() {
        if (control_)
            control_->EndEditGroup();
        control_ = nullptr;
    }

private:
    TextControl* control_;
};

// The selections of both views are given to their text items once a step
// is done: the step positions them many times to read and edit.
class SelectionBatch {
public:
    SelectionBatch(TextControl* source, TextControl* target) : source_(source), target_(target) {
        source_->BeginSelectionBatch();
        target_->BeginSelectionBatch();
    }
    ~SelectionBatch() {
        target_->EndSelectionBatch();
        source_->EndSelectionBatch();
    }
    SelectionBatch(const SelectionBatch&) = delete;
    SelectionBatch& operator=(const SelectionBatch&) = delete;

private:
    TextControl* source_;
    TextControl* target_;
};

// The source's selection, formatted, in place of the target's selection,
// which then holds it, read straight from the source's document (as the
// view's copy through a formatted block would put it there). 0 when it is in.
int CopySentenceToTarget(TextControl* source, TextControl* target) {
    const Selection from = source->GetSelection();
    if (from.first == from.second)
        return 1;
    const Selection before = target->GetSelection();
    const int low = std::min(before.first, before.second);
    const int replaced = std::abs(before.second - before.first);
    const int lengthBefore = target->TextLength();
    if (!target->InsertSelectionOf(*source))
        return 3;
    const int inserted = target->TextLength() - lengthBefore + replaced;
    target->SetSelection({low, low + inserted});
    target->ChangeCharAttributes(kUnknownWordOff);
    return 0;
}

bool IsWhite(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Words as runs of characters that are not white space.
int CountWords(const QString& text) {
    int words = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool space = std::iswspace(wint_t(c.unicode())) != 0;
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

// The record of a result keeps its promises: at most 32 blocks, and the
// translations the blocks claim are all in the array.
bool RecordIsSound(const relay32::SentenceRecord& record) {
    if (record.selectableCount < 0 || record.selectableCount > basekit::kMaxSelectableRecords)
        return false;
    qint64 claimed = 0;
    for (int i = 0; i < record.selectableCount; ++i) {
        if (record.selectable[size_t(i)].count < 0)
            return false;
        claimed += record.selectable[size_t(i)].count;
    }
    return claimed <= qint64(record.translations.size());
}

} // namespace

void SplitOffWhiteSpace(const QString& text, QString* core, QString* leading, QString* trailing) {
    int begin = 0;
    while (begin < text.size() && IsWhite(text[begin]))
        ++begin;
    int end = text.size();
    if (begin < end)
        while (end > begin && IsWhite(text[end - 1]))
            --end;
    if (leading)
        *leading = text.left(begin);
    if (core)
        *core = text.mid(begin, end - begin);
    if (trailing)
        *trailing = text.mid(end);
}

// ---------------------------------------------------------------------------
// helpers of both halves

namespace {

void ShowStatus(QStatusBar* bar, const QString& text) {
    if (bar)
        bar->showMessage(text);
}

// Judges a sentence's language on a thread of its own while the GUI thread
// prepares the target for the sentence. The judgement depends on the text,
// the user's direction and the installed directions only, so it is the one
// the GUI thread would make; it is taken only when all three are still
// those it was made for, and made on the spot otherwise.
class LanguageAhead {
public:
    static LanguageAhead& Instance() {
        // The classifier is made first, so that it outlives this worker.
        tonguedetect::Available();
        static LanguageAhead ahead;
        return ahead;
    }
    ~LanguageAhead() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void Start(const QString& text, int direction, int mask) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
            job_ = {text, direction, mask};
            state_ = State::Waiting;
        }
        wake_.notify_all();
    }

    // The judgement started for exactly these, once it is made; none when
    // none was started for them.
    std::optional<int> Take(const QString& text, int direction, int mask) {
        std::unique_lock lock(mutex_);
        if (state_ == State::Idle || job_.direction != direction || job_.mask != mask ||
            job_.text != text)
            return std::nullopt;
        wake_.wait(lock, [this] { return state_ == State::Done; });
        state_ = State::Idle;
        return result_;
    }

private:
    LanguageAhead() = default;
    struct Job {
        QString text;
        int direction = -1;
        int mask = 0;
    };
    enum class State { Idle, Waiting, Running, Done };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || state_ == State::Waiting; });
            if (stop_)
                return;
            state_ = State::Running;
            const Job job = job_;
            lock.unlock();
            const int result = tonguedetect::LngIdentify(job.text, job.direction, job.mask, 0, 0,
                                                         nullptr, QString(), 0);
            lock.lock();
            // A newer sentence may have been started meanwhile: it waits.
            if (state_ == State::Running) {
                result_ = result;
                state_ = State::Done;
            }
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    Job job_;
    State state_ = State::Idle;
    int result_ = -1;
    bool stop_ = false;
};

} // namespace

void CMainFrame::LimitSelectionLength(MarkRecord& sel, int* length, ILKTextView* view) {
    const int lo = std::min(sel.first, sel.second);
    const int hi = std::max(sel.first, sel.second);
    int len = hi - lo;
    CLKView* lk = LKView(view);
    if (len > kLongestSentence && lk) {
        const int off = lk->CopyTextFromPosToBuf(TextBuffer1, lo);
        int lastStop = -1, lastComma = -1, lastBlank = -1;
        for (int k = 255; k <= 509; ++k) {
            const int i = off + k;
            if (i >= TextBuffer1.size())
                break;
            const QChar c = TextBuffer1[i];
            if (c == u';' || c == u':')
                lastStop = k;
            else if (c == u',')
                lastComma = k;
            else if (c == u' ' || c == u'\n')
                lastBlank = k;
        }
        const int cut = lastStop >= 0    ? lastStop + 1
                        : lastComma >= 0 ? lastComma + 1
                        : lastBlank >= 0 ? lastBlank + 1
                                         : kLongestSentence;
        if (sel.first > sel.second)
            sel.first = lo + cut;
        else
            sel.second = lo + cut;
        lk->SetSelection(sel.first, sel.second);
        len = cut;
    }
    if (length)
        *length = len;
}

void CMainFrame::StartStatistics() {
    if (!m_pStatDlg)
        return;
    m_pStatDlg->ResetCounters();
    ILKTextView* source = GetInputView();
    m_pStatDlg->SetTitle(source ? source->FilePath() : QString());
    m_pStatDlg->StartTiming();
    m_pStatDlg->ShowStatistics();
}

int CMainFrame::OnMemoryHit(long wParam, long lParam) {
    return EndTransSelection(int(wParam), int(lParam), nullptr);
}

// ---------------------------------------------------------------------------
// one step: the next sentence to the engine

// What one step of a run works on, from the choice of its sentence to its
// hand-over to the engine.
struct CMainFrame::SentenceStep {
    explicit SentenceStep(const QuietViews& views)
        : src(views.source), tgt(views.target), sc(views.sourceControl), tc(views.targetControl) {}
    CLKView* const src;
    CLKView* const tgt;
    TextControl* const sc;
    TextControl* const tc;
    // The target selection already stands where the result goes.
    bool targetPlaced = false;
    // The sentence in the source view and its translation unit.
    Sel sel;
    CInternalTranslationUnit* unit = nullptr;
    int unitIndex = -1;
    // The direction the sentence is sent in.
    int direction = -1;
    // The target's one change while it is made ready for the sentence.
    OneChange* prepared = nullptr;
    // Readings the user chose, sent along.
    std::vector<basekit::IAW_SelectedWA_t> chosen;
    std::vector<basekit::IAW_Translation_t> wordings;
};

int CMainFrame::StartTransSelection(long /*wParam*/, long /*lParam*/) {
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiTransRunning, false, false);
    QuietViews views(GetInputView(), GetOutputView());
    if (!views.Ready())
        return 0;
    SelectionBatch batch(views.sourceControl, views.targetControl);
    SentenceStep step(views);

    ContinueBehindTargetTable(step);
    PlaceRetranslatedSentence(step);

    // Find a sentence that is to be sent. Its language is judged
    // against the direction the user chose.
    RestoreUserTransDir();
    InSentence.clear();
    step.direction = g_nTransDir;
    for (;;) {
        if (!ReadNextSentence(step) || !PrepareSentenceUnitAndTarget(step))
            return 0;
        // The cancel dialog shows the sentence now on its way.
        lexpanes32::SetSentence(m_pCancelDlg, TextBuffer2);
        const StepOutcome outcome = JudgeSentenceLanguage(step);
        if (outcome == StepOutcome::Send)
            break;
        if (outcome == StepOutcome::End || !MoveToNextSentence(step))
            return 0;
    }

    if (!UseSentenceDirection(step))
        return 0;
    LookUpSentenceIdioms();
    ShowRunProgress();
    bool tagged = false;
    if (!TagSentence(step, &tagged)) {
        FinishTranslation(step.src, step.tgt);
        return kLoopFailed;
    }
    CollectChosenReadings(step);
    LookUpSentenceInMemory();
    if (!m_bMemoryHit && !SendSentence(step, tagged))
        return 0;

    // The list's buttons wait for the answer; a memory hit answers at once.
    if (m_pUnknownWordsDlg)
        m_pUnknownWordsDlg->EnableButtons(false);
    if (m_bMemoryHit)
        PostCall(this, [this] { OnMemoryHit(1, 0); });
    return 0;
}

void CMainFrame::ContinueBehindTargetTable(SentenceStep& step) {
    // A run that starts inside a target table goes on behind it.
    if (TransLoop != 1)
        return;
    const TablePlace place = step.tc->TableAtCaret();
    int rows = 0, columns = 0;
    CellRange last;
    if (place.table != 0 && step.tc->TableSize(place.table, &rows, &columns) &&
        step.tc->GetCellRange(place.table, rows, columns, &last))
        SetSel(step.tgt, last.last + 2, last.last + 2);
}

void CMainFrame::PlaceRetranslatedSentence(SentenceStep& step) {
    // A sentence that has a result already is translated again in place.
    // In a run over a selection this holds only for a sentence marked just
    // as it was recorded: its translation goes where the recorded one
    // stands, and the sentences around it keep theirs.
    m_nRedoSentInfo = -1;
    step.targetPlaced = false;
    if (bIstInDieBinsenGegangen != 0 && !RealSyncSentence(1))
        return;
    CLKView* src = step.src;
    TextControl* sc = step.sc;
    TextControl* tc = step.tc;
    const bool limited = m_nRunMode != ONESENTENCE && m_nRunLimit != 0;
    const int field = src->GetMarkedFieldFromSel(false);
    quint32 number = 0;
    if (field <= 0 || !sc->FieldNumber(field, &number))
        return;
    const int index = int(number) - 1;
    bool whole = !limited;
    FieldRange own;
    if (limited && sc->GetFieldRange(field, &own)) {
        const Selection recorded = FieldSelection(own);
        whole = ReadSel(src).lo() == recorded.first && recorded.second <= m_nRunLimit;
        // The field holds no paragraph end: one behind it inside the run
        // goes with the sentence, as in a whole run, and is not left over as
        // a sentence of its own.
        int end = recorded.second;
        if (whole && end < m_nRunLimit && sc->TextRange(end, 1) == QStringLiteral("\n"))
            ++end;
        if (whole)
            SetSel(src, end, recorded.first);
    }
    if (whole && index >= 0 && index < m_nSentInfo && m_ppSentInfo[size_t(index)]) {
        const SentInfo* record = m_ppSentInfo[size_t(index)];
        FieldRange range;
        if (record->targetField > 0 && tc->GetFieldRange(record->targetField, &range)) {
            tc->SetCurrentField(record->targetField);
            const Selection span = FieldSelection(range);
            SetSel(step.tgt, span.first, span.second);
            m_nRedoSentInfo = index;
            step.targetPlaced = true;
        }
    }
}

bool CMainFrame::ReadNextSentence(SentenceStep& step) {
    CLKView* src = step.src;
    Sel& sel = step.sel;
    m_bImages = 0;
    sel = ReadSel(src);
    SentTab = 0;
    int cell = CellState(m_boundaryCache, sel);
    if (cell & 4)
        SentTab = 3;
    if (sel.empty() && SentTab != 3) {
        OnEditExpandMark();
        sel = ReadSel(src);
        cell = CellState(m_boundaryCache, sel);
    }
    if (cell & 1)
        SentTab = 1;
    if (cell & 2)
        SentTab = 2;
    if (cell & 4)
        SentTab = 3;
    if (m_boundaryCache && m_boundaryCache->FindNextField(sel.a, sel.b, 0) >= 0)
        m_bImages = 1;

    // Over-long sentences are cut; a run with a limit stops there.
    MarkRecord mark{sel.a, sel.b};
    int length = 0;
    LimitSelectionLength(mark, &length, src);
    if (m_nRunLimit != 0) {
        mark.first = std::min(mark.first, m_nRunLimit);
        mark.second = std::min(mark.second, m_nRunLimit);
        SetSel(src, mark.first, mark.second);
    }
    sel = {mark.first, mark.second};

    // Nothing left to translate.
    if (SentTab != 3 && sel.empty()) {
        FinishTranslation(src, step.tgt);
        return false;
    }

    // The sentence as it stands in the view.
    if (SentTab == 3) {
        InSentence = QStringLiteral("\n");
        return true;
    }
    InSentence = src->SelectedText(kLoopBufferChars);
    if (InSentence.isEmpty() || sel.hi() - sel.lo() > kLoopBufferChars) {
        ShowFrameErrorBox(IDS_SENTENCE_TOO_LONG);
        FinishTranslation(src, step.tgt);
        return false;
    }
    // The sentence's language is judged while the target is made ready for
    // it (JudgeSentenceLanguage takes the judgement if the sentence is still
    // this one).
    QString core;
    SplitOffWhiteSpace(InSentence, &core, nullptr, nullptr);
    if (!core.isEmpty() && tonguekit::IsValidDirection(g_nTransDir))
        LanguageAhead::Instance().Start(core.left(kTextBufferChars - 1), g_nTransDir,
                                        GetInstalledTransDirMask());
    return true;
}

void CMainFrame::FindOrMakeUnit(SentenceStep& step) {
    const int lo = step.sel.lo(), hi = step.sel.hi();
    CInternalTranslationUnit*& unit = step.unit;
    int& unitIndex = step.unitIndex;
    unit = nullptr;
    unitIndex = -1;
    const QByteArray sentenceUtf8 = (SentTab == 3 ? QString() : InSentence).toUtf8();
    const int last = m_internalTM.findLastTranslationUnit();
    CInternalTranslationUnit* lastUnit =
        m_internalTM.numTranslationUnits() > 0 ? m_internalTM.getTranslationUnitAt(last) : nullptr;
    if (m_internalTM.numTranslationUnits() > 0 && !lastUnit)
        m_internalTM.removeAll();
    if (!lastUnit || lastUnit->getSourceRBoundary() < lo) {
        // Behind every unit: a new one at the end.
        auto fresh = std::make_unique<CInternalTranslationUnit>();
        fresh->invalidateTarget();
        fresh->setSource(sentenceUtf8.constData());
        fresh->setTarget(sentenceUtf8.constData());
        try {
            fresh->setSourceBoundaries(lo, hi - 1);
            const int tleft = lastUnit ? lastUnit->getTargetRBoundary() + 1 : 0;
            fresh->setTargetBoundaries(tleft, tleft + int(InSentence.size()) - 1);
            if (m_internalTM.addTranslationUnit(fresh.get())) {
                fresh.release();
                unitIndex = m_internalTM.findLastTranslationUnit();
                unit = m_internalTM.getTranslationUnitAt(unitIndex);
            }
        } catch (BoundaryError* error) {
            delete error;
            m_internalTM.removeAll();
        }
        if (!unit)
            m_internalTM.removeAll();
        return;
    }
    // Among the units: the unit of exactly this sentence is used again,
    // else a new one replaces those the sentence spans.
    const int first = m_internalTM.findTranslationUnitAtSourcePosition(lo);
    const int second = m_internalTM.findTranslationUnitAtSourcePosition(hi - 1);
    CInternalTranslationUnit* same =
        first >= 0 && first == second ? m_internalTM.getTranslationUnitAt(first) : nullptr;
    if (same && same->getSourceLBoundary() == lo && same->getSourceRBoundary() == hi - 1) {
        const char* known = same->getSource();
        if (known) {
            const QString core = QString::fromUtf8(known);
            const int pad = same->getSourcePaddingBefore();
            if (InSentence.mid(pad, core.size()) == core) {
                unit = same;
                unitIndex = first;
                return;
            }
        }
    }
    auto fresh = std::make_unique<CInternalTranslationUnit>();
    fresh->setSource(sentenceUtf8.constData());
    int index = -1;
    bool replaced = false;
    try {
        fresh->setSourceBoundaries(lo, hi - 1);
        replaced =
            m_internalTM.replaceTranslationUnitsInSourceSpan(lo, hi - 1, fresh.get(), &index);
    } catch (BoundaryError* error) {
        delete error;
        replaced = false;
    }
    if (replaced) {
        fresh.release();
        unitIndex = index;
        unit = m_internalTM.getTranslationUnitAt(index);
        return;
    }
    const int from = first >= 0 ? first : 0;
    int to = second;
    if (to < 0 || to > m_internalTM.findLastTranslationUnit())
        to = m_internalTM.findLastTranslationUnit();
    for (int i = to; i >= from; --i)
        m_internalTM.deleteTranslationUnitAt(i);
}

bool CMainFrame::PrepareSentenceUnitAndTarget(SentenceStep& step) {
    FindOrMakeUnit(step);
    CInternalTranslationUnit* unit = step.unit;

    // A single sentence goes where its unit says.
    if (!step.targetPlaced && m_nRunMode == ONESENTENCE && m_nRunLimit == 0 && unit &&
        unit->getTargetLBoundary() >= 0 && unit->getTargetRBoundary() >= 0) {
        SetSel(step.tgt, unit->getTargetLBoundary(), unit->getTargetRBoundary() + 1);
        step.targetPlaced = true;
    }

    // The target paragraph's format, the source sentence that stands in
    // for its translation and its line spacing change the target once,
    // so that the paragraph is laid out once for them, not once each.
    OneChange prepared(SentTab == 0 && !step.targetPlaced ? step.tc : nullptr);
    step.prepared = &prepared;
    const bool ready = PrepareTarget(step);
    step.prepared = nullptr;
    return ready;
}

bool CMainFrame::PrepareTarget(SentenceStep& step) {
    CInternalTranslationUnit* unit = step.unit;
    if (SentTab == 0 && !step.targetPlaced)
        FormatTargetParagraph(step);

    // A run with a limit replaces the unit's target span.
    if (m_nRunLimit != 0 && unit && !step.targetPlaced)
        SetSel(step.tgt, unit->getTargetLBoundary(), unit->getTargetRBoundary() + 1);

    // A run with a limit needs the length the unit's target had before.
    const int keptSpan = unit ? unit->getTargetSpanLength() : 0;

    // Free text: the source sentence, formatted, stands in the target
    // until its translation replaces it.
    if (SentTab == 0 && !step.targetPlaced) {
        if (CopySentenceToTarget(step.sc, step.tc) != 0) {
            step.prepared->End();
            ShowFrameErrorBox(IDS_SELECTION_TOO_SHORT);
            FinishTranslation(step.src, step.tgt);
            return false;
        }
    }

    MakeTargetTableRow(step);
    if (m_bImages && m_boundaryCache)
        CopyImagesToTarget(step);
    SetUnitTargetSpan(step, keptSpan);
    KeepSentenceWhiteSpace(step);

    // Line spacing of the standard steps.
    if (SentTab != 3 && !step.targetPlaced) {
        const int spacing = step.sc->LineSpacing();
        if (spacing == 100 || spacing == 150 || spacing == 200)
            step.tc->SetLineSpacing(spacing);
    }
    step.prepared->End();
    return true;
}

void CMainFrame::FormatTargetParagraph(SentenceStep& step) {
    // The target paragraph takes the source paragraph's format. A cell's
    // sentence has no target paragraph yet: its row is made by
    // MakeTargetTableRow and its cell takes the format when the result is
    // in; here the paragraph in front of the table would take it.
    CLKView* src = step.src;
    TextControl* sc = step.sc;
    TextControl* tc = step.tc;
    const Sel& sel = step.sel;
    Sel query = sel;
    const bool shortened = InSentence.endsWith(u'\n') && query.hi() - query.lo() > 1;
    if (shortened) {
        SetSel(src, query.lo(), query.hi() - 1);
    }
    const Alignment a = sc->GetAlignment();
    tc->SetTabStops(sc->TabStops());
    ParagraphFormat format = sc->GetParagraphFormat();
    format.alignment = tc->GetAlignment();
    tc->SetParagraphFormat(format);
    tc->SetLineSpacing(sc->LineSpacing());
    if (a != Alignment::Undetermined) {
        tc->SetAlignment(a);
    } else {
        const Sel keep = ReadSel(src);
        SetSel(src, query.lo(), query.lo() + 1);
        const Alignment first = sc->GetAlignment();
        SetSel(src, keep.a, keep.b);
        if (first != Alignment::Undetermined)
            tc->SetAlignment(first);
    }
    if (shortened)
        SetSel(src, sel.a, sel.b);
}

void CMainFrame::MakeTargetTableRow(SentenceStep& step) {
    // Tables: a new target row for each source row.
    CLKView* tgt = step.tgt;
    TextControl* tc = step.tc;
    if (TransLoop <= 1)
        BlockNewCell = 0;
    if (SentTab == 0)
        return;
    if (BlockNewCell == 0) {
        int columns = 0, kind = 0;
        std::vector<int> edges;
        if (step.sc->TableLayoutAt(step.sel.lo(), &columns, &kind, &edges) && kind == 1) {
            const Sel saved = ReadSel(tgt);
            if (m_nRunMode != ONESENTENCE && tc->InsertTableRow(columns)) {
                const TablePlace place = tc->TableAtCaret();
                if (place.table != 0)
                    tc->SetColumnPositions(place.table, edges);
            } else {
                SetSel(tgt, saved.a, saved.b);
            }
        }
    }
    BlockNewCell = SentTab == 1 ? 1 : 0;
    if (SentTab == 1 || SentTab == 2) {
        const Sel before = ReadSel(tgt);
        CopySourceSelectionToTarget();
        const Sel after = ReadSel(tgt);
        SetSel(tgt, before.lo(), after.hi());
    }
}

void CMainFrame::CopyImagesToTarget(SentenceStep& step) {
    // Images stand in front of the sentence's translation.
    CLKView* src = step.src;
    CLKView* tgt = step.tgt;
    step.prepared->End(); // they come through the views' own copy
    const Sel s = step.sel;
    const Sel t = ReadSel(tgt);
    int insertAt = t.lo();
    int images = 0;
    int p = m_boundaryCache->FindNextField(s.a, s.b, 0);
    while (p >= 0) {
        SetSel(tgt, insertAt, insertAt);
        SetSel(src, p - 1, p);
        const int before = tgt->GetTextLength();
        CopySourceSelectionToTarget();
        // Only a picture that arrived moves its copy in the sentence out;
        // one that could not be copied leaves the text alone.
        if (tgt->GetTextLength() == before + 1) {
            const int copy = t.lo() + images + (p - s.lo());
            if (tgt->TextRange(copy, 1) == QString(QChar::ObjectReplacementCharacter)) {
                SetSel(tgt, copy, copy + 1);
                step.tc->ReplaceSelection(QString());
            }
            ++insertAt;
            ++images;
        }
        p = m_boundaryCache->FindNextField(s.a, s.b, p);
    }
    SetSel(src, s.a, s.b);
    SetSel(tgt, t.lo() + images, t.hi());
    InSentence = tgt->SelectedText(kLoopBufferChars);
}

void CMainFrame::SetUnitTargetSpan(SentenceStep& step, int keptSpan) {
    // The unit's target span is the prepared target selection.
    if (!step.unit)
        return;
    const Sel t = ReadSel(step.tgt);
    step.unit->setTarget("");
    try {
        step.unit->setTargetBoundaries(t.lo(), t.hi() - 1);
        m_internalTM.moveInTarget(step.unitIndex + 1, (t.hi() - t.lo()) - keptSpan);
    } catch (BoundaryError* error) {
        delete error;
        m_internalTM.deleteTranslationUnitAt(step.unitIndex);
        step.unit = nullptr;
        step.unitIndex = -1;
    }
}

void CMainFrame::KeepSentenceWhiteSpace(SentenceStep& step) {
    // White space around the sentence stays in the target as it is.
    if (SentTab == 3) {
        TextBuffer2 = InSentence;
        return;
    }
    CLKView* tgt = step.tgt;
    CInternalTranslationUnit*& unit = step.unit;
    m_nTrailing = 0;
    m_szLead.clear();
    QString core, lead, trail;
    SplitOffWhiteSpace(InSentence, &core, &lead, &trail);
    lead = lead.left(kLoopBufferChars);
    Sel t = ReadSel(tgt);
    if (!lead.isEmpty() && tgt->TextRange(t.lo(), int(lead.size())) == lead)
        t = {t.lo() + int(lead.size()), t.hi()};
    m_szLead = lead;
    if (core.isEmpty())
        trail.clear(); // all white space counts as leading
    m_nTrailing = int(trail.size());
    // The white space leaves the selection as far as it stands in it: a
    // translation's field, which a sentence translated again takes, holds
    // no paragraph end.
    int inSelection = std::min(m_nTrailing, t.hi() - t.lo());
    while (inSelection > 0 &&
           tgt->TextRange(t.hi() - inSelection, inSelection) != trail.left(inSelection))
        --inSelection;
    if (inSelection > 0)
        t = {t.lo(), t.hi() - inSelection};
    SetSel(tgt, t.lo(), t.hi());
    TextBuffer2 = core.left(kTextBufferChars - 1);
    if (!unit)
        return;
    const QByteArray coreUtf8 = TextBuffer2.toUtf8();
    try {
        unit->setSource(coreUtf8.constData());
        unit->setSourcePadding(int(m_szLead.size()), m_nTrailing);
    } catch (BoundaryError* error) {
        delete error;
        m_internalTM.removeAll();
        unit = nullptr;
        step.unitIndex = -1;
        return;
    }
    const int before = unit->getTargetPaddingBefore();
    const int after = unit->getTargetPaddingAfter();
    try {
        unit->setTargetPadding(int(m_szLead.size()), m_nTrailing);
    } catch (BoundaryError* error) {
        delete error;
        try {
            unit->setTargetPadding(before, after);
        } catch (BoundaryError* again) {
            delete again;
        }
    }
    m_internalTM.setCurrentTranslationUnit(step.unitIndex);
}

CMainFrame::StepOutcome CMainFrame::JudgeSentenceLanguage(SentenceStep& step) {
    // The sentence's language decides its direction.
    step.direction = g_nTransDir;
    const bool nothing = SentTab == 3 || TextBuffer2.trimmed().isEmpty();
    if (!nothing) {
        const int mask = GetInstalledTransDirMask();
        const std::optional<int> judged =
            tonguekit::IsValidDirection(g_nTransDir)
                ? LanguageAhead::Instance().Take(TextBuffer2, g_nTransDir, mask)
                : std::nullopt;
        if (judged) {
            step.direction = *judged;
        } else {
            QString help = ResString(kHelpFileString);
            MakeProgramPath(help);
            step.direction = tonguedetect::LngIdentify(
                TextBuffer2, g_nTransDir, mask, 0, m_nGuiLang, this, help, TransLoop <= 1 ? 1 : 0);
        }
        if (step.direction < 0) {
            if (SentTab == 1 || SentTab == 2)
                CopySourceFontToTarget();
            if (TransLoop == 0) {
                FinishTranslation(step.src, step.tgt);
                ShowStatus(m_wndStatusBar, ResString(IDS_STATUS_NOT_FOR_DIRECTION));
                return StepOutcome::End;
            }
            m_nResultStatus |= kResultNotForLanguage;
            if (m_pStatDlg)
                ++m_pStatDlg->Counters().m_iMultiLangNoTrans;
        }
    }
    return step.direction >= 0 && !nothing ? StepOutcome::Send : StepOutcome::Skip;
}

bool CMainFrame::MoveToNextSentence(SentenceStep& step) {
    CLKView* src = step.src;
    if (TransLoop == 0) {
        // A single empty sentence: nothing to send.
        FinishTranslation(src, step.tgt);
        return false;
    }
    RemoveMark(src, nullptr);
    SetCursorBehindCharsAfterSentence();
    OnExpandMark(src, nullptr);
    const Sel next = ReadSel(src);
    if (next.hi() >= src->GetTextLength() && next.empty()) {
        FinishTranslation(src, step.tgt);
        return false;
    }
    return true;
}

bool CMainFrame::UseSentenceDirection(SentenceStep& step) {
    // A sentence in the other language of the pair goes the other way;
    // the user's direction comes back when its result is in.
    const bool switched = step.direction >= 0 && step.direction != g_nTransDir;
    if (switched) {
        const int user = g_nTransDir;
        if (ChangeTransDir(step.direction, true))
            m_nUserTransDir = user;
    }

    // Without a translator, or with a sentence too long for the engine, the run ends here.
    if (TextBuffer2.size() >= 512 || !HandleTransLoading()) {
        FinishTranslation(step.src, step.tgt);
        return false;
    }
    // The new direction's translator is stopped through the same dialog.
    if (switched && m_pCancelDlg)
        relay32::SetAbortWindow32(int(g_hTranslator), m_pCancelDlg, 23);
    return true;
}

void CMainFrame::LookUpSentenceIdioms() {
    if (m_nEdition != kEditionFull)
        return;
    m_strIdioms.clear();
    if (!m_services.idioms)
        return;
    const QList<IdiomHit> hits = m_services.idioms->LookUp(g_nTransDir, TextBuffer2, g_hTranslator);
    QStringList parts;
    for (int i = 0; i < hits.size() && i < 3; ++i)
        parts << hits[i].idiom + QStringLiteral(" - ") + hits[i].translation +
                     QStringLiteral(" (%1 %)").arg(hits[i].percentage);
    m_strIdioms = parts.join(QStringLiteral(";\n "));
    if (!hits.isEmpty() && TransLoop == 0)
        ShowStatus(m_wndStatusBar, ResString(IDS_IDIOM_PREFIX) + parts.first());
}

void CMainFrame::ShowRunProgress() {
    // Where the run stands.
    if (TransLoop > 0) {
        lexpanes32::SetSentNo(m_pCancelDlg, TransLoop);
        TextBuffer3 = ResFormat(IDS_TRANSLATING_SENTENCE, {QString::number(TransLoop)});
        ShowStatus(m_wndStatusBar, TextBuffer3);
        if (m_pAssistant) {
            m_pAssistant->CreateState(kAssiTransRunning, false, false);
            m_pAssistant->SetStatus(TextBuffer3, false);
        }
    } else {
        ShowStatus(m_wndStatusBar, ResString(IDS_TRANSLATING));
    }
    lexpanes32::SetSentence(m_pCancelDlg, TextBuffer2);
}

bool CMainFrame::TagSentence(SentenceStep& step, bool* tagged) {
    // The sentence with its formatting as tagged text.
    TextBuffer4 = TextBuffer2;
    *tagged = false;
    TextTransfer saved;
    saved.kind = TextTransfer::Own;
    saved.selectionOnly = true;
    TextControl* from = m_bImages ? step.tc : step.sc;
    if (!from->Save(saved))
        return false;
    *tagged = lkmarkup::ConvertText2LKML(saved, TextBuffer4, SentTab) != 0;
    return true;
}

void CMainFrame::CollectChosenReadings(SentenceStep& step) {
    // Readings the user chose go with the sentence.
    std::vector<basekit::IAW_SelectedWA_t>& chosen = step.chosen;
    std::vector<basekit::IAW_Translation_t>& wordings = step.wordings;
    chosen.clear();
    wordings.assign(kMaxSelectedTranslations, {});
    int used = 0;
    auto take = [&](const basekit::CAlternatives& alternative) {
        if (int(chosen.size()) >= kMaxSelectedRecords)
            return;
        basekit::IAW_SelectedWA_t record;
        const int n = alternative.getSelectedWA(record, wordings.data() + used,
                                                kMaxSelectedTranslations - used);
        if (n < 0)
            return;
        used += n;
        chosen.push_back(record);
    };
    for (const basekit::CAlternatives* preset : m_presetAlternatives)
        if (preset && preset->IsValid())
            take(*preset);
    if (step.unit) {
        if (AlternativesList* list = AlternativesOf(step.unit)) {
            for (const auto& alternative : *list)
                if (alternative.IsValid() && alternative.getSelectedAlternative() > 1)
                    take(alternative);
        }
        DropAlternatives(step.unit);
    }
    wordings.resize(size_t(used));
}

void CMainFrame::LookUpSentenceInMemory() {
    // A sentence the memory knows is not sent.
    m_bMemoryHit = 0;
    if (TextBuffer2.isEmpty())
        return;
    if (m_nEdition != kEditionFull) {
        // The middle and basic editions ask the phrase library, always.
        QString core, lead, trail;
        SplitOffWhiteSpace(TextBuffer2, &core, &lead, &trail);
        TextBuffer3 = core;
        QString found;
        if (locutions::LCLookup(TextBuffer3, &found, 512) == 0) {
            m_bMemoryHit = 1;
            m_szResult = (lead + found + trail).left(kResultChars);
        }
        return;
    }
    if (!m_services.memory || !m_services.memory->DoNotTranslateArchived())
        return;
    QString core, lead, trail;
    SplitOffWhiteSpace(TextBuffer2, &core, &lead, &trail);
    TextBuffer3 = core;
    QString found;
    if (m_services.memory->Find(core, found)) {
        m_bMemoryHit = 1;
        m_szResult = (lead + found + trail).left(kResultChars);
    }
}

bool CMainFrame::SendSentence(SentenceStep& step, bool tagged) {
    // To the engine.
    const QString& text = tagged ? TextBuffer4 : TextBuffer2;
    const int accepted = relay32::StartTranslateSentenceIAW(
        int(g_hTranslator), this, 0, text, step.chosen.data(), int(step.chosen.size()),
        step.wordings.data(), int(step.wordings.size()));
    if (accepted != 0) {
        FinishTranslation(step.src, nullptr);
        ShowFrameErrorBox(IDS_TRANSLATOR_INIT_FAILED);
        return false;
    }
    isbusy = 1;
    return true;
}

// ---------------------------------------------------------------------------
// the dispatcher's answers

void CMainFrame::OnCopyData(int dwData, const relay32::SentenceRecord& record) {
    m_szUnknownList2.clear();
    if (dwData != relay32::kCopyDataSentence)
        return;
    m_szResult = record.target.left(kResultChars);
    TextBuffer4 = m_szResult.left(kTextBufferChars - 1);
    if (m_szResult.contains(QStringLiteral("<hp")))
        lkmarkup::OutSentClearTags(m_szResult);
    m_szUnknownList1 = record.unknownWords.left(kUnknownList1Chars);
    m_szUnknownList2 = record.compounds.left(kTextBufferChars - 1);
    m_nResultStatus = relay32::StatusWordFromCode(record.status, m_nResultStatus);
    if (record.status == relay32::StatusStopped && m_pAssistant)
        m_pAssistant->CreateState(kAssiTransCancel, false, false);
    if (relay32::RAPInitRequired(int(g_hTranslator), m_nOptionValue, TextBuffer2) != 0)
        relay32::RAPInit(int(g_hTranslator));
    EndTransSelection(0, 1, RecordIsSound(record) ? &record : nullptr);
}

void CMainFrame::OnCopyData(int dwData, const relay32::UnknownWordsRecord& record) {
    m_szUnknownList2.clear();
    if (dwData != relay32::kCopyDataUnknownWords)
        return;
    m_szResult.clear();
    m_szUnknownList1 = record.unknownWords.left(kUnknownList1Chars);
    m_szUnknownList2 = record.compounds.left(kTextBufferChars - 1);
    m_nResultStatus = relay32::StatusWordFromCode(record.status, m_nResultStatus);
    EndUWordSelection();
}

bool CMainFrame::OnPaneCopyData(QObject* sender, const PaneRecord& record) {
    // Only the frame's own panes may ask.
    const auto own = [sender](IFramePane* pane) {
        return pane && sender && pane->Window() == sender;
    };
    if (!own(m_pSentInfoDlg) && !own(m_pAssistant) && !own(m_pUnknownWordsDlg))
        return false;
    switch (record.kind) {
    case PaneUseAlternative:
        if (record.recordIndex < 0 || record.recordIndex >= m_nSentInfo ||
            !m_ppSentInfo[size_t(record.recordIndex)] || record.alternative < 0)
            return false;
        OnUseAlternative(record.recordIndex, record.alternative);
        return true;
    case PaneReverseLookup:
        if (record.text.isEmpty() || record.text.size() > kTextBufferChars - 1)
            return false;
        DoReverseLookupByTovak(record.text.toLower());
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// one result into the target

int CMainFrame::EndTransSelection(int fromMemory, int fromDispatcher,
                                  const relay32::SentenceRecord* record) {
    QuietViews views(GetInputView(), GetOutputView());
    if (!views.Ready())
        return kLoopFailed;
    CLKView* src = views.source;
    CLKView* tgt = views.target;
    TextControl* sc = views.sourceControl;
    TextControl* tc = views.targetControl;
    SelectionBatch batch(sc, tc);

    if (fromMemory) {
        m_nResultStatus = kResultFromArchive;
    } else if (fromDispatcher && TransLoop == 0) {
        // The sentence's own translator stays until its result is taken.
        const int user = std::exchange(m_nUserTransDir, -1);
        FinishTranslation(src, tgt);
        m_nUserTransDir = user;
    }

    // The unit at the caret takes the translation.
    const int unitIndex = m_internalTM.getCurrentTranslationUnitIndex();
    CInternalTranslationUnit* unit = m_internalTM.getCurrentTranslationUnit();
    const int keptSpan = unit ? unit->getTargetSpanLength() : 0;
    if (unit)
        unit->setTarget(m_szResult.toUtf8().constData());

    // A memory answer has no tagged text of its own: its result stands in for it.
    if (fromMemory)
        TextBuffer4 = m_szResult.left(kTextBufferChars - 1);

    // The translation, rendered with the source sentence's formatting.
    TextTransfer saved;
    saved.kind = TextTransfer::Own;
    saved.selectionOnly = true;
    if (!sc->Save(saved)) {
        FinishTranslation(src, tgt);
        return kLoopFailed;
    }
    // Mostly the runs go straight in; the rest takes the road through a
    // control of their own and a formatted transfer.
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    const bool direct = lkmarkup::LKMLToRuns(saved, TextBuffer4, SentTab, &runs);
    TextTransfer converted;
    const int formatted =
        direct ? 1
               : lkmarkup::ConvertLKML2Text(saved, TextBuffer4, SentTab,
                                            [this, &converted](TextControl* control) {
                                                return OnLKMLTransfer(control, converted);
                                            });

    // Into the target. A translation that replaces an earlier one
    // leaves its paragraphs formatted as they were.
    const Sel s1 = ReadSel(tgt);
    OneChange change(formatted && direct ? tc : nullptr);
    std::vector<QTextBlockFormat> paragraphs;
    if (m_nRedoSentInfo >= 0)
        paragraphs = tc->ParagraphFormats(s1.lo(), s1.hi());
    if (formatted) {
        converted.selectionOnly = true;
        const bool forward = s1.b >= s1.a;
        const int p = s1.lo();
        if (direct ? !tc->InsertRuns(runs) : !tc->Load(converted)) {
            change.End();
            FinishTranslation(src, tgt);
            return kLoopFailed;
        }
        if (forward)
            tc->SetUnknownWordMark(p, -1, false);
    } else if (!tc->ReplaceSelection(m_szResult)) {
        FinishTranslation(src, tgt);
        return kLoopFailed;
    }
    if (!paragraphs.empty()) {
        const Sel inserted = ReadSel(tgt);
        tc->SetParagraphFormats(s1.lo(), paragraphs);
        SetSel(tgt, inserted.a, inserted.b);
    }

    // The sentence's record and its source field.
    const Sel c = ReadSel(tgt);
    SentInfo* info = nullptr;
    if (m_nRedoSentInfo >= 0 && m_nRedoSentInfo < m_nSentInfo &&
        m_ppSentInfo[size_t(m_nRedoSentInfo)]) {
        info = m_ppSentInfo[size_t(m_nRedoSentInfo)];
    } else {
        const int index = m_nSentInfo;
        const int field = sc->InsertField(quint32(index + 1));
        if (field > 0) {
            if (m_nSentInfo >= m_nSentInfoAlloc) {
                m_nSentInfoAlloc += kSentInfoBlock;
                m_ppSentInfo.resize(size_t(m_nSentInfoAlloc), nullptr);
            }
            ++m_nSentInfo;
            if (!m_ppSentInfo[size_t(index)])
                m_ppSentInfo[size_t(index)] = new SentInfo;
            info = m_ppSentInfo[size_t(index)];
            info->sourceField = field;
            info->targetField = -1;
        } else {
            bIstInDieBinsenGegangen = 1;
        }
    }
    if (info) {
        info->targetStart = s1.lo();
        info->targetEnd = c.hi() + m_nTrailing;
        // The record holds the source, the idioms and every translation the
        // engine offers, each without the spare room its building left: a
        // run keeps one record a sentence.
        const auto tight = [](QString text) {
            text.squeeze();
            return text;
        };
        info->source = tight(InSentence);
        info->idioms = tight(m_strIdioms);
        info->translations.clear();
        info->translations << tight(m_szResult);
        // The engine's further translations are those of the last sentence
        // it translated: a sentence the memory gave has none of its own.
        if (!fromMemory && (lksettings::GetPUebersetzer()->GetOpt() & 4)) {
            for (int n = 2;; ++n) {
                QString more;
                if (relay32::GetLMTTranslations(int(g_hTranslator), n, more) != 0 || more.isEmpty())
                    break;
                info->translations << tight(more.left(kTextBufferChars - 1));
            }
        }
        info->flags = quint32(m_nResultStatus);
        info->unknownWords = m_szUnknownList1 != u"0" ? tight(m_szUnknownList1) : QString();
        info->secondWordList = m_szUnknownList2 != u"0" ? tight(m_szUnknownList2) : QString();
        info->translations.squeeze();
        if (m_pSentInfoDlg && m_pSentInfoDlg->Window()) {
            // Built anew for each record, the pane's page shows a run's
            // sentence a few times a second, and the last one at its end.
            static QElapsedTimer infoShown;
            if (TransLoop == 0 || !infoShown.isValid() ||
                infoShown.elapsed() >= kStatisticsIntervalMs) {
                m_pSentInfoDlg->ShowSentence(info, nullptr, nullptr);
                infoShown.start();
                m_nSentInfoWaiting = -1;
            } else {
                m_nSentInfoWaiting = m_nRedoSentInfo >= 0 ? m_nRedoSentInfo : m_nSentInfo - 1;
            }
            // The next caret move shows its sentence, whichever it is.
            m_nShownSentence = -2;
        }
    }
    if (m_nEdition != kEditionFull)
        AddMessageLine(quint32(m_nResultStatus), InSentence, m_szResult);

    // The unit's target span.
    if (unit) {
        const int start = std::min(s1.a, c.b);
        int end = std::max(s1.a, c.b);
        const int lead = int(m_szLead.size());
        if (end + m_nTrailing < start - lead + int(m_szResult.size()))
            end = start + int(m_szResult.size()) - m_nTrailing;
        try {
            unit->setTargetBoundaries(start - lead, end + m_nTrailing - 1);
        } catch (BoundaryError* error) {
            delete error;
        }
        try {
            unit->setTargetPadding(lead, m_nTrailing);
        } catch (BoundaryError* error) {
            delete error;
        }
        m_internalTM.moveInTarget(unitIndex + 1, unit->getTargetSpanLength() - keptSpan);

        // Word alternatives of the translation.
        auto list = std::make_unique<AlternativesList>();
        const QString target = QString::fromUtf8(unit->getTarget() ? unit->getTarget() : "");
        basekit::CAlternatives::parseAlternatives(*list, target, unit->getTargetLBoundary(),
                                                  unit->getTargetStringLength());
        if (record && record->selectableCount == int(list->size()) && !list->empty()) {
            DropAlternatives(unit);
            // Each block's translations follow the previous block's.
            int first = 0;
            for (int i = 0; i < record->selectableCount; ++i) {
                basekit::IAW_SelectableWA_t wa = record->selectable[size_t(i)];
                wa.first = first;
                first += std::max(0, wa.count);
                (*list)[size_t(i)].setSelectableWA(wa, record->translations);
                (*list)[size_t(i)].selectAlternative(1);
            }
            list->shrink_to_fit(); // kept for the sentence as long as the text is
            AttachAlternatives(unit, list.release());
        }
    }

    // The translation's field goes in now, while the change is at the end
    // of the laid-out text: made for all sentences at the run's end, each
    // would lay out the whole text behind it again.
    // A sentence translated again keeps its field when the field still
    // covers its translation; one left over part of it only (the white space
    // around the new text) makes way for a new one.
    FieldRange kept;
    if (info && bIstInDieBinsenGegangen == 0 &&
        !(info->targetField > 0 && tc->GetFieldRange(info->targetField, &kept) &&
          FieldSelection(kept) == Selection{info->targetStart, info->targetEnd})) {
        if (info->targetField > 0)
            tc->DeleteField(info->targetField);
        const int recordIndex = m_nRedoSentInfo >= 0 ? m_nRedoSentInfo : m_nSentInfo - 1;
        const int field =
            tc->InsertFieldIn(info->targetStart, info->targetEnd, quint32(recordIndex + 1));
        info->targetField = field > 0 ? field : -1;
    }

    // The paragraph after the insertion follows the source's. A sentence
    // translated again in place stands in a paragraph that has its format
    // (and its place in a list) already.
    if (m_nRedoSentInfo < 0) {
        const Sel t0 = ReadSel(tgt);
        SetSel(tgt, s1.a, s1.a);
        const Sel source = ReadSel(src);
        const bool shortened =
            src->SelectedText(kTextBufferChars).endsWith(u'\n') && source.hi() - source.lo() > 1;
        if (shortened)
            SetSel(src, source.lo(), source.hi() - 1);
        const Alignment a = sc->GetAlignment();
        ParagraphFormat format = sc->GetParagraphFormat();
        format.alignment = tc->GetAlignment();
        tc->SetParagraphFormat(format);
        tc->SetLineSpacing(sc->LineSpacing());
        Numbering numbering = sc->GetNumbering();
        const Numbering present = tc->GetNumbering();
        if (numbering.kind != Numbering::None) {
            if (numbering.kind == Numbering::Numbered) {
                // Numbers carry on from sentence to sentence of the run. A
                // run that starts inside a list (from its second item on)
                // carries on the list that the items before it stand in.
                if (m_nResultLevel == 0 || numbering.number >= m_nResultLevel) {
                    numbering.continues = m_nResultLevel != 0 || numbering.number > 1;
                    m_nResultLevel = numbering.number;
                } else {
                    numbering.continues = false;
                    m_nResultLevel = 1;
                }
            }
            // A paragraph numbered as its source already (a sentence
            // translated again) stays in its list: taken out and put back,
            // it would renumber the list.
            if (present.kind != numbering.kind || present.level != numbering.level ||
                (numbering.kind == Numbering::Numbered && present.number != numbering.number))
                tc->SetNumbering(numbering);
        }
        tc->SetTabStops(sc->TabStops());
        if (a != Alignment::Undetermined) {
            tc->SetAlignment(a);
        } else {
            const Sel keep = ReadSel(src);
            SetSel(src, source.lo(), source.lo() + 1);
            const Alignment first = sc->GetAlignment();
            SetSel(src, keep.a, keep.b);
            if (first != Alignment::Undetermined)
                tc->SetAlignment(first);
        }
        SetSel(tgt, t0.a, t0.b);
        if (shortened)
            SetSel(src, source.a, source.b);
    }
    change.End();

    // Status text, speech.
    int statusId = IDS_READY;
    switch (m_nResultStatus) {
    case kResultError1:
    case kResultError2:
    case kResultError4:
        statusId = IDS_MSG_TRANSLATION_ERROR;
        break;
    case kResultTimeout:
        statusId = IDS_MSG_TIMEOUT;
        break;
    case kResultFromArchive:
        statusId = IDS_MSG_FROM_ARCHIVE;
        break;
    case kResultStopped:
        statusId = IDS_MSG_STOPPED;
        break;
    default:
        break;
    }
    QString status = ResString(statusId);
    if (statusId != IDS_MSG_STOPPED) {
        if (m_speech.SpeaksResults() && m_services.speech && m_services.speech->CanSpeak()) {
            const QString reading = ResString(IDS_READING);
            ShowStatus(m_wndStatusBar, reading);
            if (!reading.isEmpty() && m_pAssistant)
                m_pAssistant->SetStatus(reading, false);
            const int sourceId = m_services.speech->GetSpeechLangId(g_nTransDir, 1);
            const int targetId = m_services.speech->GetSpeechLangId(g_nTransDir, 2);
            if (m_speech.ReadSource())
                m_services.speech->Speak(sourceId, InSentence);
            if (m_speech.ReadTarget())
                m_services.speech->Speak(targetId, RemoveBraceGroups(m_szResult));
            ShowStatus(m_wndStatusBar, status);
        }
        // In a run the next sentence takes its place at once: emptied
        // in between, the dialog would be laid out twice for each sentence.
        if (TransLoop == 0)
            lexpanes32::SetSentence(m_pCancelDlg, QString());
        if (!status.isEmpty()) {
            ShowStatus(m_wndStatusBar, status);
            if (m_pAssistant)
                m_pAssistant->SetStatus(status, false);
        }
    }

    // Statistics.
    const bool recording = m_pStatDlg && m_pStatDlg->Recording();
    if (recording) {
        StatCounters& n = m_pStatDlg->Counters();
        n.sourceChars += int(InSentence.size());
        n.sourceWords += CountWords(InSentence);
        // the word alternatives' {a|b} groups are no words of the translation
        const QString translated = RemoveBraceGroups(m_szResult);
        n.targetChars += int(translated.size());
        n.targetWords += CountWords(translated);
        n.sentences += 1;
    }

    // Unknown words.
    if (AddUnknownWords(m_szUnknownList1, m_szUnknownList2)) {
        const auto append = [&](int id, int bit) {
            status = m_nResultStatus == 0 ? ResString(id)
                                          : status + QStringLiteral(" / ") + ResString(id);
            m_nResultStatus |= bit;
        };
        if (!m_szUnknownList1.isEmpty() && m_szUnknownList1 != u"0")
            append(IDS_MSG_NOT_IN_DICTIONARY, kResultUnknownWords);
        if (!m_szUnknownList2.isEmpty() && m_szUnknownList2 != u"0")
            append(IDS_MSG_COMPOUNDS, kResultCompounds);
    }

    // The caret goes behind the sentence and stays in sight.
    SetCursorBehindCharsAfterSentence();
    tgt->KeepCaretVisible();

    // Counters by status.
    if (recording) {
        StatCounters& n = m_pStatDlg->Counters();
        const int word = m_nResultStatus;
        if (word & kResultErrorMask)
            ++n.messages;
        if (word & kResultTimeout)
            ++n.timeouts;
        if (word & kResultDispatcher44)
            ++n.timeouts;
        if (word & kResultUnknownWords)
            ++n.withUnknownWords;
        if (word & kResultFromArchive)
            ++n.fromArchive;
        if (word & kResultStopped)
            ++n.cancelled;
        if (word & kResultNotForLanguage)
            ++n.m_iMultiLangNoTrans;
        if (word & kResultCompounds)
            ++n.withUnknownCompounds;
        // Shown a few times a second during a long run; the run's end
        // shows the final figures.
        static QElapsedTimer shown;
        if (TransLoop == 0 || !shown.isValid() || shown.elapsed() >= kStatisticsIntervalMs) {
            m_pStatDlg->UpdateElapsedTime();
            m_pStatDlg->ShowStatistics();
            shown.start();
        }
        if (TransLoop == 0 && m_bCollectStatistics == 1)
            m_pStatDlg->StopTiming(m_nRunMode);
    }

    // The status of this sentence goes to the status bar and the assistant.
    m_szResult.clear();
    if (!status.isEmpty()) {
        ShowStatus(m_wndStatusBar, status);
        if (m_nResultStatus != 0 && m_pAssistant)
            m_pAssistant->SetStatus(
                status + ResString(61463) + QString::number(std::max(1, TransLoop)), true);
    }

    // Stopped by the user.
    if (m_nResultStatus & kResultStopped) {
        m_nRunMode = 0;
        m_nRunLimit = 0;
        TransLoop = 0;
        isbusy = 0;
    }

    // The next sentence is cut and judged in the user's direction again.
    RestoreUserTransDir();

    // The next sentence, or the end of the run.
    if (TransLoop > 0) {
        Sel sel = ReadSel(src);
        const int length = src->GetTextLength();
        const bool atEnd = sel.a >= length || sel.b >= length;
        const bool beyondLimit = m_nRunLimit != 0 && (sel.a >= m_nRunLimit || sel.b >= m_nRunLimit);
        if (!atEnd && !beyondLimit) {
            MarkRecord mark{sel.a, sel.b};
            RemoveMark(src, &mark);
            src->KeepCaretVisible();
            OnExpandMark(src, &mark);
            ++TransLoop;
        } else {
            TransLoop = 0;
            m_nRunLimit = 0;
            FinishTranslation(nullptr, tgt);
            RemoveSentenceMarks();
        }
    } else {
        lexpanes32::DestroyCancelDlg(m_pCancelDlg);
        if (m_pAssistant && m_pAssistant->State() != 8)
            m_pAssistant->CreateState(kAssiTransDone, false, false);
        m_pCancelDlg = nullptr;
        InsertTargetFields();
        RemoveSentenceMarks();
        sc->SetModeWord(kModeRunEnd);
        tc->SetModeWord(kModeRunEnd);
        isbusy = 0;
        m_nRunMode = 0;
    }

    if (TransLoop == 0)
        ShowWaitingSentInfo();

    // The whole window is drawn again when the run is over; during a
    // run each part draws its own changes, and drawing every toolbar and
    // pane after each sentence took longer than translating it.
    if (TransLoop == 0)
        update();
    if (m_pUnknownWordsDlg)
        m_pUnknownWordsDlg->EnableButtons(true);
    if (TransLoop > 0)
        PostCall(this, [this] { StartTransSelection(0, 0); });
    return 0;
}

int CMainFrame::OnLKMLTransfer(TextControl* control, TextTransfer& converted) {
    if (!control)
        return 0;
    // The control's whole text, selected: a save of the selection carries no
    // closing paragraph mark, which would break the target's paragraph.
    control->SelectAll();
    converted = TextTransfer();
    converted.kind = TextTransfer::Own;
    converted.selectionOnly = true;
    return control->Save(converted) ? 1 : 0;
}

void CMainFrame::ShowWaitingSentInfo() {
    const int index = std::exchange(m_nSentInfoWaiting, -1);
    if (index >= 0 && m_pSentInfoDlg && m_pSentInfoDlg->Window())
        if (const SentInfo* record = SentInfoAt(index))
            m_pSentInfoDlg->ShowSentence(record, nullptr, nullptr);
}

int CMainFrame::FinishTranslation(ILKTextView* source, ILKTextView* target) {
    ShowWaitingSentInfo();
    InsertTargetFields();
    if (!source)
        source = GetInputView();
    if (!target)
        target = GetOutputView();
    for (ILKTextView* view : {source, target})
        if (TextControl* control = ControlOf(LKView(view)))
            control->SetModeWord(kModeRunEnd);
    if (m_bCollectStatistics == 1 && m_pStatDlg && m_pStatDlg->Recording()) {
        m_pStatDlg->UpdateElapsedTime();
        m_pStatDlg->StopTiming(m_nRunMode);
    }
    if (m_pStatDlg && m_pStatDlg->Recording())
        m_pStatDlg->ShowStatistics();
    m_nRunMode = 0;
    m_nRunLimit = 0;
    isbusy = 0;
    TransLoopPre = 0;
    TransLoop = 0;
    lexpanes32::DestroyCancelDlg(m_pCancelDlg);
    m_pCancelDlg = nullptr;
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiTransDone, false, false);
    RestoreUserTransDir();
    return 0;
}

} // namespace lark
