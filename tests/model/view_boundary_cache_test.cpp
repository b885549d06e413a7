#include "model/view_boundary_cache.h"

#include "fake_boundary_view.h"

#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

using test::FakeBoundaryView;

// A table of rows x columns whose cells are `width` characters apart,
// starting at `from`; each cell is [start, start + width - 2].
FakeBoundaryView::Table MakeTable(int from, int rows, int columns, int width) {
    FakeBoundaryView::Table t;
    t.rows = rows;
    t.columns = columns;
    for (int i = 0; i < rows * columns; ++i)
        t.cells.push_back({from + i * width, from + i * width + width - 2});
    return t;
}

class CacheTest : public ::testing::Test {
protected:
    std::unique_ptr<ViewBoundaryCache> cache = std::make_unique<ViewBoundaryCache>();
    FakeBoundaryView view;
    void SetUp() override { view.text = QString(20000, QLatin1Char('x')); }
};

TEST_F(CacheTest, WindowCoversBehindAndAheadClippedToTheText) {
    struct Case {
        int textLength, offset, base;
        unsigned start, end;
    } cases[] = {
        {20000, 300, 0, 0, 5400},                                // near the start: from 0
        {20000, 500, 1500, 1490, 7100}, {3000, 300, 0, 0, 3000}, // short text: up to its length
        {20000, 0, 510, 0, 5610},                                // exactly 510: still from 0
        {20000, 0, 511, 1, 5611},
    };
    for (const Case& c : cases) {
        view.text = QString(c.textLength, QLatin1Char('x'));
        cache->Build(&view, c.offset, c.base);
        EXPECT_EQ(cache->Current().windowStart, c.start) << c.offset + c.base;
        EXPECT_EQ(cache->Current().windowEnd, c.end) << c.offset + c.base;
        EXPECT_EQ(cache->Current().base, c.base);
        EXPECT_EQ(cache->Current().textLength, unsigned(c.textLength));
    }
}

TEST_F(CacheTest, UpdateReusesUntilTheWorkNearsTheWindowEnd) {
    cache->Build(&view, 0, 2000);
    ASSERT_EQ(cache->Fills(), 1);
    cache->Update(&view, 0, 6500); // 7100 > 7010
    EXPECT_EQ(cache->Fills(), 1);
    EXPECT_EQ(cache->Current().base, 6500); // the base is taken at once
    cache->Update(&view, 100, 100);         // before the window start: no refill by itself
    EXPECT_EQ(cache->Fills(), 1);
    cache->Update(&view, 0, 6700); // 7100 <= 7210
    EXPECT_EQ(cache->Fills(), 2);
    EXPECT_EQ(cache->Current().windowEnd, 6700u + 5100u);

    // A short text is covered to its end: no refill near it.
    FakeBoundaryView shortView;
    shortView.text = QString(1000, QLatin1Char('y'));
    cache->Build(&shortView, 0, 0);
    const int fills = cache->Fills();
    cache->Update(&shortView, 0, 990);
    EXPECT_EQ(cache->Fills(), fills);
}

TEST_F(CacheTest, BuffersAreKeptPerViewKindAndRefilledForAnotherView) {
    FakeBoundaryView target;
    target.output = true;
    target.text = QString(100, QLatin1Char('t'));
    cache->Build(&view, 0, 0);
    EXPECT_EQ(cache->Mode(), 1);
    cache->Build(&target, 0, 0);
    EXPECT_EQ(cache->Mode(), 0);
    EXPECT_EQ(cache->TargetBuffer().textLength, 100u);
    EXPECT_EQ(cache->SourceBuffer().textLength, 20000u);
    const int fills = cache->Fills();
    cache->Update(&view, 0, 0); // the source buffer is still good
    EXPECT_EQ(cache->Fills(), fills);
    EXPECT_EQ(cache->Mode(), 1);
    FakeBoundaryView other; // another source view: its own fill
    other.text = view.text;
    cache->Update(&other, 0, 0);
    EXPECT_EQ(cache->Fills(), fills + 1);
    EXPECT_EQ(cache->LastView(), &other);
}

TEST_F(CacheTest, ATableTooLargeForTheListMarksTheBufferIncomplete) {
    view.tables.push_back(MakeTable(100, 1, 5000, 1)); // 5000 empty cells, 10000 entries
    cache->Build(&view, 0, 100);
    const auto& b = cache->Current();
    EXPECT_EQ(b.incomplete, 1);
    EXPECT_EQ(b.cellCount, 8192);
    // The first cell that did not fit (index 4096) pulls the window end back to its end.
    EXPECT_EQ(b.windowEnd, unsigned(100 + 4096 - 1));
    const int fills = cache->Fills();
    cache->Update(&view, 0, 100);
    EXPECT_EQ(cache->Fills(), fills + 1);
}

TEST_F(CacheTest, TablesOutsideTheWindowAreLeftOut) {
    view.tables.push_back(MakeTable(10, 1, 2, 5));   // ends before 1490
    view.tables.push_back(MakeTable(3000, 2, 2, 4)); // inside
    view.tables.push_back(MakeTable(7100, 1, 1, 4)); // starts at the window end
    cache->Build(&view, 500, 1500);
    const auto& b = cache->Current();
    ASSERT_EQ(b.cellCount, 8);
    EXPECT_EQ(b.cells[0].position, 3000u);
    EXPECT_EQ(b.cells[0].flags, 1u | 4u | 16u);
    EXPECT_EQ(b.cells[2].flags, 1u);       // second cell of the first row
    EXPECT_EQ(b.cells[4].flags, 1u | 16u); // first cell of row 2
    EXPECT_EQ(b.cells[7].flags, 2u | 8u);  // the table's last cell end
    EXPECT_EQ(b.cells[7].position, 3000u + 3 * 4 + 2);
}

TEST_F(CacheTest, TableCellStates) {
    FakeBoundaryView::Table t;
    t.rows = 1;
    t.columns = 2;
    t.cells = {{11, 20}, {22, 30}};
    view.tables.push_back(t);
    FakeBoundaryView::Table empty; // a table whose last cell is empty
    empty.rows = 1;
    empty.columns = 2;
    empty.cells = {{40, 45}, {48, 47}};
    view.tables.push_back(empty);
    view.text = QString(200, QLatin1Char('x'));
    cache->Build(&view, 0, 0);
    struct Case {
        int a, b, state;
    } cases[] = {
        {10, -1, 1},              // one before the cell's start still counts
        {20, -1, 3},              // at its end
        {15, 18, 1},              // a range inside
        {18, 15, 1},              // either order
        {9, -1, 0},   {9, 12, 1}, // only the range's upper end counts
        {25, -1, 9},              // the table's last cell
        {30, -1, 11},             // its end
        {47, -1, 15},             // an empty last cell
        {47, 47, 15}, {35, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache->GetTableCellState(c.a, c.b), c.state) << c.a << "," << c.b;
}

TEST_F(CacheTest, LineEndsOfListParagraphsAndBoundaries) {
    //          0123456 7890123 45678 9
    view.text = "intro.\nitem 1\nitem2\nrest";
    view.listLineFeeds = {13, 19};
    FakeBoundaryView::Table t = MakeTable(30, 1, 1, 6); // cell [30, 34]
    view.text += QString(40, QLatin1Char('x'));
    view.tables.push_back(t);
    cache->Build(&view, 0, 0);
    const auto& b = cache->Current();
    ASSERT_EQ(b.lineEndCount, 3); // 6 (start of item 1), 13, 19: 13 is not repeated
    EXPECT_EQ(b.lineEnds[0], 6u);
    EXPECT_EQ(b.lineEnds[1], 13u);
    EXPECT_EQ(b.lineEnds[2], 19u);
    EXPECT_GE(view.screenOff, 1);
    EXPECT_TRUE(view.screenOn);
    // Downwards as well as upwards: each lookup starts from the first entry.
    for (int p : {34, 28, 19, 13, 10, 6}) {
        const int expected = p == 34 ? 2 : p == 28 ? 4 : (p == 19 || p == 13 || p == 6) ? 16 : 0;
        EXPECT_EQ(cache->GetBoundaryAt(p, 0), expected) << p;
    }
    EXPECT_EQ(cache->GetBoundaryAt(6, 1), 16);
    // Offsets count from the base.
    cache->Update(&view, 3, 10);
    EXPECT_EQ(cache->GetBoundaryAt(3, 0), 16);
}

TEST_F(CacheTest, MoveBeforeTableRow) {
    view.tables.push_back(MakeTable(100, 2, 2, 5)); // row 2 starts at 110
    cache->Build(&view, 0, 100);
    int offset = 16; // 116: row 2, second cell
    cache->MoveBeforeTableRow(&offset);
    EXPECT_EQ(offset, 9); // 109
    offset = 2;
    cache->MoveBeforeTableRow(&offset);
    EXPECT_EQ(offset, -1); // before the table
    offset = 60;           // outside
    cache->MoveBeforeTableRow(&offset);
    EXPECT_EQ(offset, 60);
}

TEST_F(CacheTest, FieldsAreFoundInOrderFromTheCursor) {
    view.images = {5, 9, 40};
    cache->Build(&view, 0, 0);
    ASSERT_EQ(cache->Current().fieldCount, 3);
    EXPECT_EQ(cache->FindNextField(0, 20, 0), 6); // just behind the image
    EXPECT_EQ(cache->FindNextField(0, 20, 6), 10);
    EXPECT_EQ(cache->FindNextField(0, 20, 10), -1); // 41 lies beyond
    EXPECT_EQ(cache->FindNextField(30, 50, 0), 41);
    EXPECT_EQ(cache->FindNextField(0, 100, 41), -1); // the list ends
}

TEST_F(CacheTest, TooManyFieldsMarkTheBufferIncomplete) {
    for (int i = 0; i < 1100; ++i)
        view.images.push_back(i * 2);
    cache->Build(&view, 0, 0);
    EXPECT_EQ(cache->Current().fieldCount, 1024);
    EXPECT_EQ(cache->Current().incomplete, 1);
    EXPECT_EQ(cache->Current().windowEnd, 1023u * 2 + 1);
    // Exactly as many as fit is complete.
    view.images.resize(1024);
    cache->Build(&view, 0, 0);
    EXPECT_EQ(cache->Current().incomplete, 0);
}

} // namespace
} // namespace lark
