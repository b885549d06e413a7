/*
 * Reads table cells, list line ends and text fields from a view into a fixed-size buffer, then
 * answers position lookups from it without asking the view again. Build empties and refills a
 * buffer; Update keeps it while it still covers the position and otherwise calls Build. Both go
 * through Select, which also sets the buffer that later lookups read, so a lookup answers for the
 * view last given to Build or Update. Lookup offsets count from the base that the same call
 * stored.
 */
#include "model/view_boundary_cache.h"

#include "model/boundary_view.h"

#include <QString>
#include <algorithm>

namespace lark {

namespace {
// Clamps to 0 before the conversion, since a negative position would wrap to a huge unsigned one.
std::uint32_t ToPos(std::int64_t p) {
    return std::uint32_t(std::max<std::int64_t>(0, p));
}
} // namespace

// Switches the lookups to this view's buffer as well. A null view counts as a source view.
ViewBoundaryCache::Buffer& ViewBoundaryCache::Select(IBoundaryView* view) {
    m_lastView = view;
    if (view && view->IsOutputView()) {
        m_mode = 0;
        return m_buffers[1];
    }
    m_mode = 1;
    return m_buffers[0];
}

void ViewBoundaryCache::Build(IBoundaryView* view, int offset, int base) {
    Buffer& b = Select(view);
    (m_mode == 1 ? m_sourceView : m_targetView) = view;
    ++m_fills;
    b.cells.fill({});
    b.lineEnds.fill(0);
    b.fields.fill(0);
    b.cellCount = b.cellCursor = 0;
    b.lineEndCount = b.lineEndCursor = 0;
    b.fieldCount = b.fieldCursor = 0;
    b.base = base;
    b.incomplete = 0;
    b.windowStart = b.windowEnd = 0;
    b.textLength = 0;
    if (!view)
        return;
    const int length = std::max(0, view->GetTextLength());
    b.textLength = std::uint32_t(length);
    const std::int64_t p = std::int64_t(base) + offset;
    // With p = 6000 in a text of 20000 the window is 5490 to 11100; with p at 510 or less it
    // starts at 0.
    b.windowStart = p <= kBehind ? 0 : ToPos(p - kBehind);
    b.windowEnd = ToPos(std::min<std::int64_t>(p + kAhead, length));
    FillLineEnds(b, view);
    FillCells(b, view);
    FillFields(b, view);
}

// Line ends of bulleted and numbered paragraphs: each such paragraph gives
// the position its line began at and the position of its line feed.
void ViewBoundaryCache::FillLineEnds(Buffer& b, IBoundaryView* view) {
    if (b.windowEnd <= b.windowStart)
        return;
    view->SetScreenUpdates(false);
    const QString text = view->TextRange(int(b.windowStart), int(b.windowEnd - b.windowStart));
    std::uint32_t lineStart = b.windowStart;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n'))
            continue;
        const std::uint32_t lf = b.windowStart + std::uint32_t(i);
        const int flags = view->ParagraphFlagsAt(int(lf));
        if (flags & (2 | 4)) {
            // Two list lines in a row share a position, which is stored once. With the window at 0
            // and list lines "ab" and "cd", the line feeds are at 2 and 5 and the entries become
            // 0, 2, 5.
            const bool addStart =
                b.lineEndCount == 0 || b.lineEnds[b.lineEndCount - 1] != lineStart;
            // Room is checked before each entry, so a full list never takes
            // a line's start without its end or writes past its last slot.
            const int needed = addStart ? 2 : 1;
            if (b.lineEndCount + needed > kLineEnds) {
                b.incomplete = 1;
                b.windowEnd = std::min(b.windowEnd, lf);
                break;
            }
            if (addStart)
                b.lineEnds[b.lineEndCount++] = lineStart;
            b.lineEnds[b.lineEndCount++] = lf;
        }
        // The next line is taken to begin at this line feed, not behind it; the duplicate test
        // above relies on that.
        lineStart = lf;
    }
    view->SetScreenUpdates(true);
}

void ViewBoundaryCache::FillCells(Buffer& b, IBoundaryView* view) {
    for (int table = view->NextTable(0); table != 0; table = view->NextTable(table)) {
        int rows = 0, columns = 0;
        if (!view->TableSize(table, &rows, &columns) || rows < 1 || columns < 1)
            continue;
        int firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
        if (!view->CellRange(table, 1, 1, &firstStart, &firstEnd) ||
            !view->CellRange(table, rows, columns, &lastStart, &lastEnd))
            continue;
        // A table that ends before the window is skipped. One that overlaps it is stored with all
        // its readable cells, even those outside the window.
        if (std::int64_t(lastEnd) < std::int64_t(b.windowStart))
            continue;
        // Ends the whole pass, which relies on the view naming its tables in text order.
        if (std::int64_t(firstStart) >= std::int64_t(b.windowEnd))
            return;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                int start = 0, end = 0;
                if (!view->CellRange(table, r, c, &start, &end))
                    continue;
                // A cell takes two entries, so the last one that fits starts at index 8190. Past
                // that the window is cut back and the buffer marked incomplete, which makes the
                // next Update build again.
                if (b.cellCount > kCellEntries - 2) {
                    b.incomplete = 1;
                    b.windowEnd = std::min(b.windowEnd, ToPos(end));
                    return;
                }
                std::uint32_t startFlags = kCellStart;
                if (r == 1 && c == 1)
                    startFlags |= kFirstCellOfTable;
                if (c == 1)
                    startFlags |= kFirstCellOfRow;
                std::uint32_t endFlags = kCellEnd;
                if (r == rows && c == columns)
                    endFlags |= kLastCellOfTable;
                // Start and end go in as neighbours; CellStateAt reads them as a pair.
                b.cells[b.cellCount++] = {ToPos(start), startFlags};
                b.cells[b.cellCount++] = {ToPos(end), endFlags};
            }
    }
}

// Each field is kept as the position just behind its character.
void ViewBoundaryCache::FillFields(Buffer& b, IBoundaryView* view) {
    // Fields are collected from the start of the text, not just from the window, until none is
    // left or the list is full.
    for (int pos = view->NextTextField(0); pos >= 0; pos = view->NextTextField(pos + 1)) {
        if (b.fieldCount >= kFields) {
            b.incomplete = 1;
            b.windowEnd = std::min(b.windowEnd, b.fields[kFields - 1]);
            return;
        }
        b.fields[b.fieldCount++] = ToPos(std::int64_t(pos) + 1);
    }
}

void ViewBoundaryCache::Update(IBoundaryView* view, int offset, int base) {
    Buffer& b = Select(view);
    // Stored even when the buffer is reused, because the lookups add their offsets to it.
    b.base = base;
    const IBoundaryView* filledFrom = m_mode == 1 ? m_sourceView : m_targetView;
    const std::int64_t p = std::int64_t(base) + offset;
    // The window must reach more than 510 characters past the position, unless the text itself
    // ends before that. A window ending at 11100 serves positions up to 10589; at 10590 a longer
    // text is read again.
    const bool covers =
        std::int64_t(b.windowEnd) > p + kBehind || std::int64_t(b.textLength) < p + kBehind;
    if (!b.incomplete && filledFrom == view && view != nullptr && covers)
        return;
    Build(view, offset, base);
}

// Checked before the search stops, so that a table starting two positions
// on is still seen.
int ViewBoundaryCache::TableBoundaryAt(const Buffer& b, std::int64_t p) const {
    for (int i = 0; i < b.cellCount; ++i) {
        const CellEntry& e = b.cells[i];
        if ((e.flags & kCellEnd) && std::int64_t(e.position) == p)
            return 2;
        if ((e.flags & kFirstCellOfTable) && std::int64_t(e.position) == p + 2)
            return 4;
        // Entries are expected in ascending order, so nothing behind this one can match.
        if (std::int64_t(e.position) > p + 1)
            break;
    }
    return 0;
}

// Lookups search from the first entry each time: callers scan positions
// downwards as well as upwards.
int ViewBoundaryCache::GetBoundaryAt(int offset, int /*restart*/) const {
    const Buffer& b = Current();
    const std::int64_t p = std::int64_t(b.base) + offset;
    for (int i = 0; i < b.lineEndCount; ++i) {
        if (std::int64_t(b.lineEnds[i]) < p)
            continue;
        if (std::int64_t(b.lineEnds[i]) == p) {
            // A table boundary at the same position takes precedence over the list line end.
            const int table = TableBoundaryAt(b, p);
            return table ? table : 16;
        }
        break;
    }
    return TableBoundaryAt(b, p);
}

void ViewBoundaryCache::MoveBeforeTableRow(int* offset) const {
    if (!offset)
        return;
    const Buffer& b = Current();
    const std::int64_t p = std::int64_t(b.base) + *offset;
    // This test counts the position just before a cell's start as inside, which is why the search
    // below accepts row starts up to p + 1.
    if (CellStateAt(b, p, p, true) == 0)
        return;
    std::int64_t rowStart = -1;
    for (int i = 0; i < b.cellCount; ++i) {
        const CellEntry& e = b.cells[i];
        if (std::int64_t(e.position) > p + 1)
            break;
        if (e.flags & kFirstCellOfRow)
            rowStart = e.position;
    }
    // With base 100 and a row starting at 150, offset 60 (position 160) becomes 49, which is
    // position 149.
    if (rowStart >= 0)
        *offset = int(rowStart - 1 - b.base);
}

// Fields in [lo, hi] from the field cursor on; lo is one past `after` when
// that is given, else the lower of a and b.
int ViewBoundaryCache::FindNextField(int a, int b, int after) {
    Buffer& buf = Cur();
    const std::int64_t lo = after != 0 ? std::int64_t(after) + 1 : std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    // The cursor moves only forward until the next Build, so fields before it are not found again.
    // With fields 12, 30 and 45, the range 10 to 40 gives 12, then 30 when after is 12, then -1
    // when after is 30.
    for (int i = std::max(0, buf.fieldCursor); i < buf.fieldCount; ++i) {
        const std::int64_t f = buf.fields[i];
        if (f >= lo && f <= hi) {
            buf.fieldCursor = i;
            return int(f);
        }
        if (f > lo && f > hi) {
            buf.fieldCursor = i;
            return -1;
        }
    }
    return -1;
}

// The first matching cell decides, and only hi is compared with its bounds; lo just tells whether
// the range is empty.
int ViewBoundaryCache::CellStateAt(const Buffer& b, std::int64_t lo, std::int64_t hi,
                                   bool single) const {
    const bool emptyRange = single || lo == hi;
    for (int i = 0; i + 1 < b.cellCount; ++i) {
        const CellEntry& s = b.cells[i];
        const CellEntry& e = b.cells[i + 1];
        if (!(s.flags & kCellStart) || !(e.flags & kCellEnd))
            continue;
        const std::int64_t start = s.position, end = e.position;
        const int last = (e.flags & kLastCellOfTable) ? 8 : 0;
        // An empty cell is stored with its end one position before its start.
        if (emptyRange && start == hi + 1 && end == hi)
            return 7 + last;
        // For a last cell from 20 to 30, single position 19 gives 9 (1 + 8) and 30 gives 11 (3 +
        // 8). As a range, 19 to 19 lies outside.
        const std::int64_t from = single ? start - 1 : start;
        if (from <= hi && hi <= end)
            return (hi == end ? 3 : 1) + last;
    }
    return 0;
}

int ViewBoundaryCache::GetTableCellState(int a, int b) const {
    const Buffer& buf = Current();
    // A negative b asks about the single position a instead of a range.
    if (b < 0)
        return CellStateAt(buf, a, a, true);
    return CellStateAt(buf, std::min(a, b), std::max(a, b), false);
}

} // namespace lark
