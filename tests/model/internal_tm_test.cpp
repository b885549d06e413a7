// The unit list: appending, ordered inserts, finding, deleting, replacing a
// span, opening slots, following edits, iteration and the views' listeners.
#include "model/internal_tm.h"
#include "model/internal_translation_unit.h"
#include "model/model_trace.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using lark::CInternalTM;
using lark::CInternalTranslationUnit;
using lark::test::catchBoundary;
using lark::test::RecordingListener;

namespace {

// A unit over source [sl, sr] and target [tl, tr] (the source span when not
// given). A source text is set first, as the translation loop does: a span
// widened before the text arrives counts as trailing whitespace.
CInternalTranslationUnit* makeUnit(int sl, int sr, int tl = -2, int tr = -2,
                                   const char* source = nullptr) {
    auto* u = new CInternalTranslationUnit;
    u->setSource(source);
    u->setSourceBoundaries(sl, sr);
    u->setTargetBoundaries(tl == -2 ? sl : tl, tr == -2 ? sr : tr);
    return u;
}

using Spans = std::vector<std::pair<int, int>>;

// The source (or target) spans of the units, in slot order, holes skipped.
Spans spans(const CInternalTM& tm, bool source = true) {
    Spans out;
    for (int i = 0; i <= tm.findLastTranslationUnit(); ++i)
        if (const CInternalTranslationUnit* u = tm.getTranslationUnitAt(i))
            out.emplace_back(source ? u->getSourceLBoundary() : u->getTargetLBoundary(),
                             source ? u->getSourceRBoundary() : u->getTargetRBoundary());
    return out;
}

// Units side by side, each 10 wide from 0, the same on both sides.
void fill(CInternalTM& tm, int n, int width = 10, int gap = 0) {
    for (int i = 0; i < n; ++i) {
        const int l = i * (width + gap);
        ASSERT_TRUE(tm.addTranslationUnit(makeUnit(l, l + width - 1, l, l + width - 1)));
    }
}

} // namespace

TEST(UnitList, AppendRejectsOverlapsAndGrowsByTwenty) {
    CInternalTM tm;
    ASSERT_TRUE(tm.addTranslationUnit(makeUnit(0, 9, 0, 9)));
    struct Case {
        int sl, sr, tl, tr;
        const char* reason;
        int left, right;
    };
    for (auto c :
         {Case{9, 15, 20, 25, "New translation unit source sentence overlaps with last one", 9, 9},
          Case{10, 15, 5, 12, "New translation unit target sentence overlaps with last one", 5,
               9}}) {
        std::unique_ptr<CInternalTranslationUnit> u(makeUnit(c.sl, c.sr, c.tl, c.tr));
        auto caught = catchBoundary([&] { tm.addTranslationUnit(u.get()); });
        ASSERT_TRUE(caught.thrown);
        EXPECT_EQ(caught.origin, "CInternalTM::addTranslationUnit");
        EXPECT_EQ(caught.reason, c.reason);
        EXPECT_EQ(caught.left, c.left);
        EXPECT_EQ(caught.right, c.right);
        EXPECT_EQ(tm.numTranslationUnits(), 1);
        EXPECT_EQ(tm.findLastTranslationUnit(), 0);
    }

    CInternalTM big;
    fill(big, 20);
    EXPECT_EQ(big.capacity(), 20);
    ASSERT_TRUE(big.addTranslationUnit(makeUnit(200, 209, 200, 209)));
    EXPECT_EQ(big.capacity(), 40);
    EXPECT_EQ(big.numTranslationUnits(), 21);
    EXPECT_EQ(big.findLastTranslationUnit(), 20);
}

TEST(UnitList, FindingStartsAtTheCurrentUnit) {
    CInternalTM tm;
    tm.addTranslationUnit(makeUnit(0, 9, 100, 109));
    tm.addTranslationUnit(makeUnit(20, 29, 120, 129));
    ASSERT_TRUE(tm.setCurrentTranslationUnit(1));
    EXPECT_EQ(tm.findTranslationUnitAtSourcePosition(5), 0);
    EXPECT_EQ(tm.findTranslationUnitAtSourcePosition(15), -1);
    EXPECT_EQ(tm.findTranslationUnitAtSourcePosition(29), 1);
    EXPECT_EQ(tm.findTranslationUnitAtTargetPosition(105), 0);
    EXPECT_EQ(tm.findTranslationUnitAtTargetPosition(130), -1);
    EXPECT_EQ(tm.getTranslationUnitAtSourcePosition(21), tm.getTranslationUnitAt(1));

    EXPECT_TRUE(tm.setCurrentTranslationUnitAtTargetPosition(101));
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 0);
    EXPECT_FALSE(tm.setCurrentTranslationUnitAtSourcePosition(15)); // between units
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 0);
    EXPECT_FALSE(tm.setCurrentTranslationUnit(2));
    EXPECT_EQ(tm.getTranslationUnitAt(-1), nullptr);
    EXPECT_EQ(tm.getTranslationUnitAt(2), nullptr);
}

TEST(UnitList, RemoveAllKeepsTheCurrentIndexButFindsNothing) {
    CInternalTM tm;
    fill(tm, 3);
    ASSERT_TRUE(tm.setCurrentTranslationUnit(2));
    tm.removeAll();
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 2);
    EXPECT_EQ(tm.getCurrentTranslationUnit(), nullptr);
    EXPECT_EQ(tm.findTranslationUnitAtSourcePosition(5), -1);
    EXPECT_EQ(tm.findTranslationUnitAtTargetPosition(25), -1);
    EXPECT_EQ(tm.numTranslationUnits(), 0);
    EXPECT_EQ(tm.findLastTranslationUnit(), -1);
}

TEST(UnitList, DeletingAndRemovingFrom) {
    CInternalTM tm;
    fill(tm, 5);
    EXPECT_TRUE(tm.deleteTranslationUnitAt(3));
    EXPECT_FALSE(tm.deleteTranslationUnitAt(3)); // already empty
    EXPECT_FALSE(tm.deleteTranslationUnitAt(7));
    EXPECT_EQ(tm.findLastTranslationUnit(), 4);
    EXPECT_TRUE(tm.deleteTranslationUnitAt(4)); // down over the hole
    EXPECT_EQ(tm.findLastTranslationUnit(), 2);
    EXPECT_EQ(tm.numTranslationUnits(), 3);

    RecordingListener l;
    tm.getTranslationUnitAt(2)->addTUChangeListener(&l);
    tm.removeFrom(1);
    EXPECT_EQ(l.notices, std::vector<std::string>{"Deleting"});
    EXPECT_EQ(spans(tm), (Spans{{0, 9}}));
    EXPECT_EQ(tm.numTranslationUnits(), 1);
}

// Every road by which the list deletes units hands each unit to the owner's
// release first, once, while the unit is still whole.
TEST(UnitList, EveryDeletedUnitIsHandedToTheReleaseFirst) {
    std::vector<std::pair<int, int>> released;
    {
        CInternalTM tm;
        tm.setUnitRelease([&](CInternalTranslationUnit* u) {
            released.emplace_back(u->getSourceLBoundary(), u->getSourceRBoundary());
        });
        fill(tm, 6);
        ASSERT_TRUE(tm.deleteTranslationUnitAt(1));
        EXPECT_EQ(released, (Spans{{10, 19}}));
        int index = -1;
        ASSERT_TRUE(tm.replaceTranslationUnitsInSourceSpan(20, 29, makeUnit(20, 29), &index));
        EXPECT_EQ(released, (Spans{{10, 19}, {20, 29}}));
        tm.removeFrom(4);
        EXPECT_EQ(released, (Spans{{10, 19}, {20, 29}, {40, 49}, {50, 59}}));
        released.clear();
    } // the list's own end
    EXPECT_EQ(released, (Spans{{0, 9}, {20, 29}, {30, 39}}));
}

TEST(UnitList, OrderedInsert) {
    CInternalTM tm;
    tm.addTranslationUnit(makeUnit(0, 9, 0, 9));
    tm.addTranslationUnit(makeUnit(30, 39, 30, 39));
    EXPECT_EQ(tm.insertTranslationUnit(makeUnit(15, 20)), 1);
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {15, 20}, {30, 39}}));
    EXPECT_EQ(tm.insertTranslationUnit(makeUnit(50, 55)), 3);

    std::unique_ptr<CInternalTranslationUnit> overlapping(makeUnit(5, 12));
    EXPECT_EQ(tm.insertTranslationUnit(overlapping.get()), -1);
    std::unique_ptr<CInternalTranslationUnit> noSpan(makeUnit(-1, -1));
    EXPECT_EQ(tm.insertTranslationUnit(noSpan.get()), -1);
    EXPECT_EQ(tm.insertTranslationUnit(nullptr), -1);
    // With a valid target, the target may not overlap its neighbours either.
    std::unique_ptr<CInternalTranslationUnit> targetClash(makeUnit(22, 25, 35, 36));
    targetClash->setTarget("");
    EXPECT_EQ(tm.insertTranslationUnit(targetClash.get()), -1);
    EXPECT_EQ(tm.numTranslationUnits(), 4);
}

TEST(UnitList, ReplacingASpanKeepsTheOutsidePartsAsFragments) {
    CInternalTM tm;
    auto* a = makeUnit(0, 9, 100, 109);
    auto* b = makeUnit(20, 29, 120, 129);
    tm.addTranslationUnit(a);
    tm.addTranslationUnit(b);
    tm.setCurrentTranslationUnit(1); // inside the span: the first slot becomes current
    int newIndex = -1;
    auto* n = makeUnit(5, 24);
    ASSERT_TRUE(tm.replaceTranslationUnitsInSourceSpan(5, 24, n, &newIndex));
    EXPECT_EQ(newIndex, 1);
    EXPECT_EQ(tm.numTranslationUnits(), 3);
    EXPECT_EQ(spans(tm), (Spans{{0, 4}, {5, 24}, {25, 29}}));
    EXPECT_EQ(tm.getTranslationUnitAt(1), n);
    EXPECT_EQ(n->getTargetLBoundary(), 100);
    EXPECT_EQ(n->getTargetRBoundary(), 129);
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 0);
}

TEST(UnitList, ReplacingASpanBetweenUnitsInsertsInOrder) {
    CInternalTM tm;
    tm.addTranslationUnit(makeUnit(0, 9));
    tm.addTranslationUnit(makeUnit(30, 39));
    ASSERT_TRUE(tm.replaceTranslationUnitsInSourceSpan(15, 20, makeUnit(15, 20), nullptr));
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {15, 20}, {30, 39}}));

    // A span with a unit inside it but none at either end cannot be resolved;
    // the caller then deletes the units itself.
    CInternalTM inner;
    inner.addTranslationUnit(makeUnit(5, 10));
    std::unique_ptr<CInternalTranslationUnit> n(makeUnit(0, 30));
    EXPECT_FALSE(inner.replaceTranslationUnitsInSourceSpan(0, 30, n.get(), nullptr));
    EXPECT_EQ(spans(inner), (Spans{{5, 10}}));
}

TEST(UnitList, OpeningSlotsNearTheEndOfTheArrayMakesRoomForAll) {
    CInternalTM tm;
    fill(tm, 20); // the array is full
    auto* at18 = tm.getTranslationUnitAt(18);
    auto* at19 = tm.getTranslationUnitAt(19);
    ASSERT_TRUE(tm.ensureFreeSlots(18, 3));
    EXPECT_GE(tm.capacity(), 23);
    for (int i : {18, 19, 20})
        EXPECT_EQ(tm.getTranslationUnitAt(i), nullptr) << i;
    EXPECT_EQ(tm.getTranslationUnitAt(21), at18);
    EXPECT_EQ(tm.getTranslationUnitAt(22), at19);
    EXPECT_EQ(tm.findLastTranslationUnit(), 22);
    EXPECT_EQ(tm.numTranslationUnits(), 20);

    CInternalTM sparse;
    fill(sparse, 5);
    ASSERT_TRUE(sparse.ensureFreeSlots(19, 3)); // past the last unit, at the array's end
    EXPECT_GE(sparse.capacity(), 22);
    EXPECT_EQ(sparse.findLastTranslationUnit(), 4);
    EXPECT_FALSE(sparse.ensureFreeSlots(-1, 1));
}

TEST(UnitList, ReplacingAMiddleUnitKeepsTheUnitsAfterIt) {
    // The replaced unit's own slot is free again, so nothing has to move:
    // the units after it must stay where they are, neither lost nor leaked.
    CInternalTM tm;
    fill(tm, 4);
    auto* third = tm.getTranslationUnitAt(2);
    auto* fourth = tm.getTranslationUnitAt(3);
    int newIndex = -1;
    ASSERT_TRUE(tm.replaceTranslationUnitsInSourceSpan(10, 19, makeUnit(10, 19), &newIndex));
    EXPECT_EQ(newIndex, 1);
    EXPECT_EQ(tm.numTranslationUnits(), 4);
    EXPECT_EQ(tm.getTranslationUnitAt(2), third);
    EXPECT_EQ(tm.getTranslationUnitAt(3), fourth);
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {10, 19}, {20, 29}, {30, 39}}));

    CInternalTM gaps;
    fill(gaps, 5);
    gaps.deleteTranslationUnitAt(1);
    gaps.deleteTranslationUnitAt(2);
    ASSERT_TRUE(gaps.ensureFreeSlots(1, 2));
    EXPECT_EQ(gaps.findLastTranslationUnit(), 4);
    EXPECT_EQ(gaps.numTranslationUnits(), 3);
}

TEST(UnitList, SplittingTheLastUnitOfAFullArray) {
    CInternalTM tm;
    fill(tm, 20);
    int newIndex = -1;
    ASSERT_TRUE(tm.replaceTranslationUnitsInSourceSpan(191, 193, makeUnit(191, 193), &newIndex));
    EXPECT_EQ(newIndex, 20);
    EXPECT_EQ(tm.numTranslationUnits(), 22);
    const Spans all = spans(tm);
    EXPECT_EQ(Spans(all.end() - 4, all.end()),
              (Spans{{180, 189}, {190, 190}, {191, 193}, {194, 199}}));
}

TEST(UnitList, MovingUnitsFromAnIndex) {
    CInternalTM tm;
    fill(tm, 3);
    EXPECT_TRUE(tm.moveInSource(1, 0));
    EXPECT_FALSE(tm.moveInTarget(3, 5));
    EXPECT_TRUE(tm.moveInTarget(1, 5));
    EXPECT_EQ(spans(tm, false), (Spans{{0, 9}, {15, 24}, {25, 34}}));
    EXPECT_FALSE(tm.moveInSource(0, -5)); // the first unit cannot pass the start
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {5, 14}, {15, 24}}));
}

// ---- following edits ----

TEST(UnitList, TypingInsideAUnitGrowsItAndMovesTheRest) {
    CInternalTM tm;
    fill(tm, 3, 4); // target [0,3] [4,7] [8,11]
    RecordingListener l;
    tm.getTranslationUnitAt(2)->addTUChangeListener(&l);
    EXPECT_EQ(tm.modifyTarget(5, 1, -1, -1), 0);
    EXPECT_EQ(spans(tm, false), (Spans{{0, 3}, {4, 8}, {9, 12}}));
    EXPECT_EQ(spans(tm), (Spans{{0, 3}, {4, 7}, {8, 11}})); // the source is untouched
    EXPECT_EQ(l.notices, std::vector<std::string>{"TargetMoved(8,9)"});
    tm.getTranslationUnitAt(2)->removeTUChangeListener(&l);
}

TEST(UnitList, EditsBetweenAndAcrossUnits) {
    struct Case {
        const char* what;
        int editStart, delta, markStart, markEnd;
        int result;
        Spans after;
    };
    // Units at [0,9], [20,29], [40,49].
    const Case cases[] = {
        {"typing in a gap", 15, 3, -1, -1, 0, {{0, 9}, {23, 32}, {43, 52}}},
        {"typing after the last unit", 60, 3, -1, -1, -1, {{0, 9}, {20, 29}, {40, 49}}},
        {"deleting across a gap", 5, -20, -1, -1, 0, {{0, 4}, {5, 9}, {20, 29}}},
        {"deleting a whole unit", 20, -10, 20, 30, 1, {{0, 9}, {30, 39}}},
        {"deleting past the last unit", 45, -10, -1, -1, -1, {{0, 9}, {20, 29}, {40, 44}}},
        // the replacement begins in the gap: the unit that receives the text
        // starts where the edit did
        {"replacing from a gap", 15, -7, 15, 25, 0, {{0, 9}, {15, 22}, {33, 42}}},
        // the unit stays and holds the typed text
        {"replacing a whole unit", 20, -8, 20, 30, 0, {{0, 9}, {20, 21}, {32, 41}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CInternalTM tm;
        fill(tm, 3, 10, 10);
        EXPECT_EQ(tm.modifySource(c.editStart, c.delta, c.markStart, c.markEnd), c.result);
        EXPECT_EQ(spans(tm), c.after);
    }
    CInternalTM empty;
    EXPECT_EQ(empty.modifyTarget(0, 1, -1, -1), -1);
}

// Text typed or pasted over a selection: the spans after the edit, for
// units A [0,9], B [10,19], C [20,29], each with one blank of padding after
// but the last, which ends the text.
TEST(UnitList, ReplacingASelectionKeepsEachSentencesText) {
    struct Case {
        const char* what;
        int start, removed, added;
        Spans after;
    };
    const Case cases[] = {
        {"B's sentence", 10, 9, 3, {{0, 9}, {10, 13}, {14, 23}}},
        {"all of B", 10, 10, 3, {{0, 9}, {10, 12}, {13, 22}}},
        {"all of the last unit", 20, 10, 3, {{0, 9}, {10, 19}, {20, 22}}},
        {"from inside A to inside B", 5, 10, 2, {{0, 4}, {5, 11}, {12, 21}}},
        {"from inside A to the end of B", 5, 15, 2, {{0, 4}, {5, 6}, {7, 16}}},
        {"all of A and B", 0, 20, 4, {{0, 3}, {4, 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CInternalTM tm;
        for (int l : {0, 10, 20}) {
            auto* u = makeUnit(l, l + 9);
            if (l < 20)
                u->setTargetPadding(0, 1);
            ASSERT_TRUE(tm.addTranslationUnit(u));
        }
        tm.modifyTarget(c.start, c.added - c.removed, c.start, c.start + c.removed);
        EXPECT_EQ(spans(tm, false), c.after);
    }
}

// Typing a new sentence over the selected last sentence, character by
// character: the sentence's unit holds all of it, whatever follows.
TEST(UnitList, TypingOverASelectedSentenceGoesOnInItsUnit) {
    for (bool last : {true, false}) {
        SCOPED_TRACE(last ? "last sentence" : "a sentence before another");
        CInternalTM tm;
        fill(tm, last ? 2 : 3); // [0,9] [10,19] ([20,29])
        auto* tgt = tm.getTargetChangeListener();
        int length = last ? 20 : 30;
        auto edit = [&](int at, int removed, int added) {
            tgt->SelectionChanged(at, at + removed, -1, -1);
            tgt->TextLengthChanged(length + added - removed, length);
            length += added - removed;
        };
        edit(10, 10, 1);
        for (int at = 11; at < 16; ++at)
            edit(at, 0, 1);
        EXPECT_EQ(spans(tm, false)[1], (std::pair{10, 15}));
        if (!last) {
            EXPECT_EQ(spans(tm, false)[2], (std::pair{16, 25}));
        }
        // Deleting back and typing again stays in the unit too.
        edit(15, 1, 0);
        edit(15, 0, 1);
        EXPECT_EQ(spans(tm, false)[1], (std::pair{10, 15}));
        EXPECT_EQ(spans(tm, false)[0], (std::pair{0, 9}));
    }
}

// Units with a blank between them that belongs to none.
TEST(UnitList, AReplacementEndingInAGapPlacesTheUnitsBehindIt) {
    CInternalTM tm;
    fill(tm, 3, 9, 1);               // [0,8] [10,18] [20,28]
    tm.modifyTarget(10, -9, 10, 20); // B and the blank after it become one character
    EXPECT_EQ(spans(tm, false), (Spans{{0, 8}, {10, 10}, {11, 19}}));
    CInternalTM other;
    fill(other, 2, 9, 1);
    other.modifyTarget(15, -4, 15, 20); // B's tail and the blank: B takes the text
    EXPECT_EQ(spans(other, false), (Spans{{0, 8}, {10, 15}}));
}

TEST(UnitList, DeletingASelectedWholeUnit) {
    CInternalTM tm;
    fill(tm, 3);
    EXPECT_EQ(tm.modifySource(10, -10, 10, 20), 1);
    EXPECT_EQ(tm.numTranslationUnits(), 2);
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {10, 19}}));
}

TEST(UnitList, ListenersTurnViewNoticesIntoEdits) {
    CInternalTM tm;
    auto* first = makeUnit(0, 9, 0, 9, "abcdefghij");
    tm.addTranslationUnit(first);
    tm.addTranslationUnit(makeUnit(10, 19, 10, 19));
    auto* src = tm.getSourceChangeListener();
    auto* tgt = tm.getTargetChangeListener();

    src->CaretChanged(12, 11);
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 1);
    src->TextLengthChanged(20, -1); // no old length: nothing
    EXPECT_EQ(spans(tm), (Spans{{0, 9}, {10, 19}}));

    // A selection of five characters replaced by one typed character.
    src->SelectionChanged(4, 9, -1, -1);
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 0);
    src->TextLengthChanged(16, 20);
    EXPECT_EQ(spans(tm), (Spans{{0, 5}, {6, 15}}));
    EXPECT_STREQ(first->getSource(), "abcd*j");

    // Typing begins at the previous caret, a deletion at the caret.
    src->CaretChanged(8, 7);
    src->TextLengthChanged(17, 16);
    EXPECT_EQ(spans(tm), (Spans{{0, 5}, {6, 16}}));
    src->CaretChanged(7, 8);
    src->TextLengthChanged(16, 17);
    EXPECT_EQ(spans(tm), (Spans{{0, 5}, {6, 15}}));

    // A caret that leaves the mark forgets it: the growth is plain typing.
    tgt->SelectionChanged(2, 5, -1, -1);
    tgt->CaretChanged(14, 13);
    tgt->TextLengthChanged(21, 20);
    EXPECT_EQ(spans(tm, false), (Spans{{0, 9}, {10, 20}}));
    EXPECT_EQ(tm.getCurrentTranslationUnitIndex(), 1);
}

namespace {
std::vector<std::string> g_traced;
void recordTrace(const char* text) {
    g_traced.emplace_back(text);
}
} // namespace

TEST(UnitList, AnEditTheUnitsCannotFollowEmptiesTheListInsteadOfEndingTheProgram) {
    CInternalTM tm;
    int told = 0;
    tm.setPairingLostHandler([&] { ++told; });
    lark::setModelTraceHook(recordTrace);
    g_traced.clear();

    // A cached text longer than its string: shrinking the trailing spaces
    // leaves a span too short for it.
    auto* u = makeUnit(0, 9);
    u->setSourcePadding(0, 3);
    u->setSource("0123456789AB");
    tm.addTranslationUnit(u);
    tm.addTranslationUnit(makeUnit(10, 19));
    auto* src = tm.getSourceChangeListener();
    src->CaretChanged(9, 10);
    EXPECT_NO_THROW(src->TextLengthChanged(99, 100));

    EXPECT_TRUE(tm.pairingLost());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tm.numTranslationUnits(), 0);
    ASSERT_EQ(g_traced.size(), 1u);
    EXPECT_NE(g_traced[0].find("Bad Range"), std::string::npos) << g_traced[0];
    lark::setModelTraceHook(nullptr);

    // The list stays usable: new units pair again.
    tm.clearPairingLost();
    EXPECT_TRUE(tm.addTranslationUnit(makeUnit(0, 4)));
    EXPECT_FALSE(tm.pairingLost());
}

// ---- iteration ----

TEST(UnitList, IterationVisitsEveryUnitOnceAndSkipsHoles) {
    CInternalTM tm;
    fill(tm, 5);
    tm.deleteTranslationUnitAt(0);
    tm.deleteTranslationUnitAt(3); // units in slots 1, 2 and 4

    std::vector<int> visited;
    for (auto it = tm.begin(); !(it == tm.end()); ++it)
        visited.push_back((*it)->getSourceLBoundary());
    EXPECT_EQ(visited, (std::vector<int>{10, 20, 40}));

    auto hole = tm.iteratorAt(3);
    EXPECT_EQ(hole.getTUIndex(), 3);
    EXPECT_EQ(*hole, tm.getTranslationUnitAt(4)); // the next unit, without moving
    EXPECT_EQ(hole.operator->(), nullptr);
    EXPECT_EQ(hole.nextValidTU(), 4);
    auto old = hole++;
    EXPECT_EQ(old.getTUIndex(), 3);
    EXPECT_EQ(hole.getTUIndex(), 4);
    EXPECT_EQ(hole.nextValidTU(), -1);
    ++hole;
    EXPECT_TRUE(hole == tm.end());
    EXPECT_TRUE(old < hole);
    EXPECT_TRUE(tm.iteratorAt(9) == tm.end());

    CInternalTM::TUIterator loose;
    EXPECT_EQ(loose.getTUIndex(), -1);
    EXPECT_FALSE(loose == tm.begin());

    CInternalTM empty;
    EXPECT_TRUE(empty.begin() == empty.end());
}
