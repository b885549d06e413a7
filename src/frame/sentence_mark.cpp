// Sentence marking: the mark is the view's selection over one sentence (or a
// run of them). The selection keeps its order: the first value is the end a
// mark extends, and it may be the larger one.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/boundary_view.h"
#include "model/view_boundary_cache.h"
#include "outside/relay32/relay32.h"
#include "platform/mode_words.h"
#include "platform/textctl/text_control.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace lark {

namespace {

// What the boundary cache says of a position two before a table's first cell.
constexpr int kTableAhead = 4;

IBoundaryView* BoundsOf(ILKTextView* view) {
    return dynamic_cast<IBoundaryView*>(view);
}

CMainFrame::MarkRecord ReadSelection(IBoundaryView* view) {
    CMainFrame::MarkRecord sel;
    if (view)
        view->GetSelection(&sel.first, &sel.second);
    return sel;
}

// Switches the control-character display over and back around a selection
// change, so that the control repaints the mark; the view-mode word ends as
// it was.
class ControlCharsFlip {
public:
    ControlCharsFlip(CMainFrame* frame, ILKTextView* view)
        : m_frame(frame), m_view(view), m_control(ControlOf(view)) {
        if (m_control)
            m_saved = m_control->ViewOptions();
    }
    void Over() { m_frame->OnViewControlChars(m_view); }
    void Back() {
        m_frame->OnViewControlChars(m_view);
        if (m_control)
            m_control->SetViewOptions(m_saved);
    }

private:
    CMainFrame* m_frame;
    ILKTextView* m_view;
    TextControl* m_control;
    quint32 m_saved = 0;
};

// A paragraph end outside tables ends a sentence whatever the line-break
// option says: the target is built paragraph by paragraph, and a sentence
// across a paragraph end would carry one paragraph's alignment, indents,
// numbering and character format into the next. The option decides for line
// breaks inside a paragraph. text is the view's text from base on; a text
// that is not (the cache was filled for another one) is left alone.
void KeepInParagraph(ILKTextView* view, const QString& text, int base, int cursor, int* lb,
                     int* rb) {
    TextControl* control = ControlOf(view);
    if (!control || base < 0 || text.isEmpty())
        return;
    QTextDocument* doc = control->document();
    const int length = control->TextLength();
    // tableMarks: a table's or cell's start or end counts as well (for the
    // sentence's start; its end the cell bounds below look after).
    const auto paragraphEnd = [&](int p, bool tableMarks) {
        const int at = base + p;
        if (p < 0 || p >= int(text.size()) || text.at(p) != u'\n' || at >= length)
            return false;
        const QChar c = doc->characterAt(at);
        if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            return tableMarks;
        if (c != QChar::ParagraphSeparator)
            return false;
        QTextCursor cursor(doc);
        cursor.setPosition(at);
        return cursor.currentTable() == nullptr; // cells have their own bounds
    };
    int right = -1, left = -1;
    for (int p = std::max(0, cursor); p < *rb; ++p)
        if (paragraphEnd(p, false)) {
            right = p + 1;
            break;
        }
    for (int p = std::min(cursor, *rb) - 1; p >= *lb; --p)
        if (paragraphEnd(p, true)) {
            left = p + 1;
            break;
        }
    if ((right < 0 && left < 0) || control->TextRange(base, int(text.size())) != text)
        return;
    if (right >= 0)
        *rb = right;
    if (left >= 0)
        *lb = left;
}

} // namespace

void CMainFrame::OnViewControlChars(ILKTextView* view) {
    TextControl* control = ControlOf(view);
    if (!control)
        return;
    control->SetViewOptions((control->ViewOptions() & kViewShowControlChars)
                                ? kViewModeControlCharsHidden
                                : kViewModeControlCharsShown);
}

void CMainFrame::MyGetSegment(long handle, const QString& text, int cursor, int eoleos, int* lb,
                              int* rb, ILKTextView* view) {
    if (!view)
        view = dynamic_cast<ILKTextView*>(GetActiveView());
    if (!view || !lb || !rb)
        return;
    // The language rules are those of the text being cut.
    const int istarget = view->Kind() == ViewKind::Source ? 0 : 1;
    relay32::GetSegment(int(handle), text, cursor, eoleos, istarget, lb, rb);
    if (!m_boundaryCache)
        return;
    if (eoleos == 0 && m_boundaryCache->LastView() == BoundsOf(view))
        KeepInParagraph(view, text, m_boundaryCache->Current().base, cursor, lb, rb);
    // A sentence never runs across the end of a table cell. A cell ends at
    // its last character; the sentence's right bound is one past it.
    if (eoleos == 0) {
        for (int p = std::max(0, cursor - 1); p < *rb; ++p)
            if (m_boundaryCache->GetBoundaryAt(p, 0) == ViewBoundaryCache::kCellEnd) {
                *rb = p + 1;
                break;
            }
    } else {
        const int end = *rb;
        for (int p = end - 1; p >= cursor; --p)
            if (m_boundaryCache->GetBoundaryAt(p, 0) == ViewBoundaryCache::kCellEnd)
                *rb = p + 1;
    }
    // Nor does it take in the start of a table that follows it: a selection
    // reaching into a table would take in the whole table.
    for (int p = std::max(cursor, *lb); p < *rb; ++p)
        if (m_boundaryCache->GetBoundaryAt(p, 0) == kTableAhead) {
            *rb = p + 1;
            break;
        }
}

void CMainFrame::RemoveMark(ILKTextView* view, MarkRecord* record) {
    IBoundaryView* bounds = BoundsOf(view);
    if (!bounds)
        return;
    MarkRecord sel = record ? *record : ReadSelection(bounds);
    if (sel.first != sel.second) {
        const int caret = std::max(sel.first, sel.second);
        sel = {caret, caret};
        bounds->SetSelection(caret, caret);
    }
    if (record)
        *record = sel;
}

void CMainFrame::MarkSentence(ILKTextView* view) {
    IBoundaryView* bounds = BoundsOf(view);
    if (!bounds)
        return;
    SystemModeGuard quiet(view);
    const bool useFields = m_nSentInfo > 0 && bIstInDieBinsenGegangen == 0;
    RemoveMark(view, nullptr);

    MarkRecord mark;
    bool marked = false;
    TextControl* control = ControlOf(view);
    if (const int field = control ? control->FieldAtSelection() : 0; field > 0) {
        FieldRange range;
        if (control->GetFieldRange(field, &range) && useFields) {
            const Selection span = FieldSelection(range);
            mark = {span.first, span.second};
            marked = true;
        }
    }
    if (!marked) {
        const int caret = ReadSelection(bounds).first;
        int off = bounds->CopyTextFromPosToBuf(TextBuffer1, caret);
        const int base = caret - off;
        if (m_boundaryCache) {
            m_boundaryCache->Build(bounds, off, base);
            if (TransLoopPre)
                m_boundaryCache->MoveBeforeTableRow(&off);
        }
        int s = 0, e = 0;
        // One attempt to make the translator ready: without one the retries
        // below would only repeat its failure message.
        if (HandleTransLoading()) {
            MyGetSegment(g_hTranslator, TextBuffer1, off, m_nOptionValue, &s, &e, view);
            // A sentence of no length at the caret: ask again a character
            // further back.
            for (int retry = 0;
                 s == 0 && e == 0 && !TextBuffer1.isEmpty() && off > 0 && retry < kMarkRetries;
                 ++retry) {
                --off;
                MyGetSegment(g_hTranslator, TextBuffer1, off, m_nOptionValue, &s, &e, view);
            }
        }
        mark = {base + e, base + s};
    }

    ControlCharsFlip flip(this, view);
    bounds->SetSelection(mark.first, mark.second);
    flip.Over();
    bounds->SetSelection(mark.first, mark.second);
    flip.Back();
}

void CMainFrame::OnExpandMark(ILKTextView* view, MarkRecord* record) {
    if (!view)
        view = dynamic_cast<ILKTextView*>(GetActiveView());
    IBoundaryView* bounds = BoundsOf(view);
    if (!bounds)
        return;
    SystemModeGuard quiet(view);
    MarkRecord sel = record ? *record : ReadSelection(bounds);
    if (HandleTransLoading()) {
        int& moving = sel.first > sel.second ? sel.first : sel.second;
        int off = bounds->CopyTextFromPosToBuf(TextBuffer1, moving);
        const int base = moving - off;
        if (m_boundaryCache)
            m_boundaryCache->Update(bounds, off, base);
        // A caret on the start of a table: the sentence begins in its first
        // cell.
        if (sel.first == sel.second && off > 0 && m_boundaryCache &&
            m_boundaryCache->GetBoundaryAt(off - 1, 0) == kTableAhead) {
            const int cell = moving + 1;
            sel.first = sel.second = cell;
            ++off;
        }
        int s = 0, e = 0;
        MyGetSegment(g_hTranslator, TextBuffer1, off, m_nOptionValue, &s, &e, view);
        moving = e > 0 ? base + e : moving + 1;
        if (m_nRunLimit != 0 && m_nRunLimit < moving)
            moving = m_nRunLimit;
    }
    if (record)
        *record = sel;
    ControlCharsFlip flip(this, view);
    flip.Over();
    bounds->SetSelection(sel.first, sel.second);
    flip.Back();
}

int CMainFrame::OnExpandMarkMessage(long wParam, long lParam) {
    (void)wParam;
    OnExpandMark(lParam != 0 ? GetInputView() : GetOutputView(), nullptr);
    return 0;
}

void CMainFrame::OnMark() {
    if (auto* view = dynamic_cast<ILKTextView*>(GetActiveView()))
        MarkSentence(view);
}

void CMainFrame::OnEditExpandMark() {
    OnExpandMark(nullptr, nullptr);
}

void CMainFrame::OnMarkAll() {
    IBoundaryView* bounds = BoundsOf(dynamic_cast<ILKTextView*>(GetActiveView()));
    if (!bounds)
        return;
    bounds->SetSelection(bounds->GetTextLength(), 0);
}

void CMainFrame::OnDoNotTranslateMark() {
    ILKTextView* view = GetInputView();
    IBoundaryView* bounds = BoundsOf(view);
    TextControl* control = ControlOf(view);
    if (!bounds || !control)
        return;
    const MarkRecord sel = ReadSelection(bounds);
    if (sel.first == sel.second)
        return;
    const int lo = std::min(sel.first, sel.second);
    int hi = std::max(sel.first, sel.second);
    // A mark that takes in its paragraph's end (a sentence mark does) ends
    // with the text before it: the end code goes there, not into the next
    // paragraph.
    const QString marked = control->TextRange(lo, hi - lo);
    int text = int(marked.size());
    while (text > 0 && marked[text - 1] == u'\n')
        --text;
    if (text > 0)
        hi = lo + text;
    bounds->SetSelection(lo, lo);
    control->ReplaceSelection(QStringLiteral(":t."));
    bounds->SetSelection(hi + 3, hi + 3);
    control->ReplaceSelection(QStringLiteral(":et."));
    const MarkRecord after = ReadSelection(bounds);
    const int caret = std::max(after.first, after.second);
    bounds->SetSelection(caret, caret);
    ControlCharsFlip flip(this, view);
    flip.Over();
    bounds->SetSelection(caret, caret);
    flip.Back();
}

} // namespace lark
