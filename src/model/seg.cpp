#include "model/seg.h"

#include "model/boundary_view.h"
#include "model/view_boundary_cache.h"

#include <algorithm>

namespace lark {

namespace {
bool IsTrailingBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QChar(0x0B) || c == QLatin1Char('\n');
}
} // namespace

CSeg::CSeg(IBoundaryView* view, int start, ISegmenterHost* frame)
    : m_view(view), m_start(start), m_frame(frame) {
    if (!m_view)
        return;
    m_view->SetScreenUpdates(false);
    const int length = std::max(0, m_view->GetTextLength());
    int selStart = 0, selEnd = 0;
    m_view->GetSelection(&selStart, &selEnd);
    m_view->SetSelection(length, length);
    int caret = 0, dummy = 0;
    m_view->GetSelection(&caret, &dummy);
    m_view->SetSelection(selStart, selEnd);
    // The text end is the last character that is not white space: one back
    // for the end of the text, one for each trailing blank, read from the
    // end in blocks.
    m_textEnd = caret;
    if (m_textEnd > 0)
        --m_textEnd;
    int readEnd = caret;
    int block = 2047;
    bool done = false;
    while (!done && readEnd > 0 && m_textEnd > 0) {
        const int from = std::max(0, readEnd - block);
        const QString text = m_view->TextRange(from, readEnd - from);
        for (int i = int(text.size()) - 1; i >= 0; --i) {
            if (!IsTrailingBlank(text[i]) || m_textEnd == 0) {
                done = true;
                break;
            }
            --m_textEnd;
        }
        readEnd = from;
        block = 2048;
    }
    int curStart = 0, curEnd = 0;
    m_view->GetSelection(&curStart, &curEnd);
    m_view->SetSelection(1, 1);
    m_nextStart = std::min(curStart, curEnd);
    GetSentBoundsT(1);
    m_view->SetScreenUpdates(true);
}

void CSeg::GetSentBoundsT(int rebuild) {
    if (!m_view)
        return;
    QString buffer;
    const int offset = m_view->CopyTextFromPosToBuf(buffer, m_nextStart);
    const int base = m_nextStart - offset;
    if (!m_frame)
        return;
    if (ViewBoundaryCache* cache = m_frame->BoundaryCache()) {
        if (rebuild)
            cache->Build(m_view, offset, base);
        else
            cache->Update(m_view, offset, base);
    }
    int lb = 0, rb = 0;
    if (m_frame->HandleTransLoading())
        m_frame->MyGetSegment(buffer, offset, m_frame->LineBreakEndsSentence(), &lb, &rb);
    m_sentStart = base + lb;
    m_sentEnd = base + rb;
    // A segmenter that answers a sentence ending before the search position
    // would have Next ask for the same place again and again: the walk
    // always moves on from where it searched.
    if (m_frame->HandleTransLoading() && m_sentEnd < m_nextStart) {
        m_sentEnd = m_nextStart;
        m_sentStart = std::min(m_sentStart, m_sentEnd);
    }
}

void CSeg::First() {
    m_nextStart = 1;
    GetSentBoundsT(1);
}

bool CSeg::Next() {
    const int next = m_sentEnd + 1;
    if (next >= m_textEnd)
        return false;
    m_nextStart = next;
    GetSentBoundsT(0);
    return true;
}

void CSeg::Mark() {
    if (m_view)
        m_view->SetSelection(m_sentStart, m_sentEnd);
}

void CSeg::MoveCaretBehind() {
    if (m_view)
        m_view->SetSelection(m_sentEnd + 1, m_sentEnd + 1);
}

QString CSeg::GetText() {
    if (!m_view)
        return {};
    const int count = std::max(0, m_sentEnd - m_sentStart);
    return m_view->SelectedText(count).trimmed();
}

} // namespace lark
