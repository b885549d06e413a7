#pragma once
// Where table cells, list paragraphs' line ends and one-character text
// fields lie in a window of text around the position being worked on, one
// buffer for the source view and one for the target view, so that walking a
// long text sentence by sentence does not ask the control for its tables at
// every sentence and a sentence never runs across a table cell.
#include <array>
#include <cstdint>

namespace lark {

class IBoundaryView;

class ViewBoundaryCache {
public:
    static constexpr int kCellEntries = 8192;
    static constexpr int kLineEnds = 8192;
    static constexpr int kFields = 1024;
    static constexpr int kBehind = 510; // characters covered before the position
    static constexpr int kAhead = 5100; // and after it

    enum CellFlag : std::uint32_t {
        kCellStart = 1,
        kCellEnd = 2,
        kFirstCellOfTable = 4,
        kLastCellOfTable = 8,
        kFirstCellOfRow = 16,
    };

    struct CellEntry {
        std::uint32_t position = 0;
        std::uint32_t flags = 0;
    };

    struct Buffer {
        int cellCount = 0;
        int cellCursor = 0;
        std::array<CellEntry, kCellEntries> cells{};
        int lineEndCount = 0;
        int lineEndCursor = 0;
        std::array<std::uint32_t, kLineEnds> lineEnds{};
        int fieldCount = 0;
        int fieldCursor = 0;
        std::array<std::uint32_t, kFields> fields{};
        std::uint32_t windowStart = 0;
        std::uint32_t windowEnd = 0;
        int base = 0;
        int incomplete = 0;
        std::uint32_t textLength = 0;
    };

    ViewBoundaryCache() = default;
    ViewBoundaryCache(const ViewBoundaryCache&) = delete;
    ViewBoundaryCache& operator=(const ViewBoundaryCache&) = delete;

    // Fills the view's buffer for the window around base + offset.
    void Build(IBoundaryView* view, int offset, int base);
    // The same, but only when the buffer does not cover the position well.
    void Update(IBoundaryView* view, int offset, int base);

    // At base + offset: 2 a cell ends there, 4 a table's first cell starts
    // two positions on, 16 a cached line end that is neither; else 0.
    int GetBoundaryAt(int offset, int restart) const;
    // Moves an offset inside a table cell to one before its row's start.
    void MoveBeforeTableRow(int* offset) const;
    // The first field position in the range (see the .cpp), -1 when none.
    int FindNextField(int a, int b, int after);
    // 0 outside cells; 1 inside a cell, 3 at its end, 7 at an empty cell;
    // plus 8 in the table's last cell.
    int GetTableCellState(int a, int b) const;

    int Mode() const { return m_mode; }
    const Buffer& Current() const { return m_mode == 1 ? m_buffers[0] : m_buffers[1]; }
    const Buffer& SourceBuffer() const { return m_buffers[0]; }
    const Buffer& TargetBuffer() const { return m_buffers[1]; }
    IBoundaryView* LastView() const { return m_lastView; }
    // Number of fills so far (Build runs), for callers that watch reuse.
    int Fills() const { return m_fills; }

private:
    Buffer& Select(IBoundaryView* view);
    Buffer& Cur() { return m_mode == 1 ? m_buffers[0] : m_buffers[1]; }
    int TableBoundaryAt(const Buffer& b, std::int64_t p) const;
    int CellStateAt(const Buffer& b, std::int64_t lo, std::int64_t hi, bool single) const;
    void FillLineEnds(Buffer& b, IBoundaryView* view);
    void FillCells(Buffer& b, IBoundaryView* view);
    void FillFields(Buffer& b, IBoundaryView* view);

    int m_mode = 0;
    IBoundaryView* m_sourceView = nullptr;
    IBoundaryView* m_targetView = nullptr;
    IBoundaryView* m_lastView = nullptr;
    std::array<Buffer, 2> m_buffers{};
    int m_fills = 0;
};

} // namespace lark
