// One translation unit: spans and paddings, cached texts, observers, moves,
// edits and pieces.
#include "model/internal_translation_unit.h"
#include "model/text_provider.h"
#include "outside/memorylink/attribute.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using lark::CInternalTranslationUnit;
using lark::test::catchBoundary;
using lark::test::RecordingListener;

namespace {

const char* const kSetSourceBoundaries = "CInternalTranslationUnit::setSourceBoundaries";
const char* const kSetTargetBoundaries = "CInternalTranslationUnit::setTargetBoundaries";

// One pair of boundaries tried against a cached text. Both ends are inclusive, so a span holds
// right - left + 1 characters.
struct BoundaryCase {
    const char* text; // null: no cached text
    int left, right;
    const char* reason; // null: accepted
};

} // namespace

// The span must hold the whole text: "Hello" needs five positions, so [0,4] passes and [0,3] is a
// Bad Range. Without a text only the order counts, and right may be one below left, which is an
// empty span.
TEST(TranslationUnit, BoundaryCheckOnBothSides) {
    const BoundaryCase cases[] = {
        {nullptr, 10, 9, nullptr}, // an empty span
        {nullptr, 10, 8, "Reversed Boundaries"},
        {"Hello", 0, 4, nullptr},
        {"Hello", 0, 3, "Bad Range"},
        {"Grüße", 0, 4, nullptr}, // five characters in seven bytes
        {"Grüße", 0, 3, "Bad Range"},
        {"a\xF0\x9F\x98\x80", 0, 2, nullptr}, // a character outside the BMP counts twice
        {"a\xF0\x9F\x98\x80", 0, 1, "Bad Range"},
    };
    for (const auto& c : cases) {
        for (bool source : {true, false}) {
            SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " [" + std::to_string(c.left) +
                         "," + std::to_string(c.right) + "] " + (source ? "source" : "target"));
            CInternalTranslationUnit u;
            if (source)
                u.setSource(c.text);
            else
                u.setTarget(c.text);
            auto caught = catchBoundary([&] {
                if (source)
                    u.setSourceBoundaries(c.left, c.right);
                else
                    u.setTargetBoundaries(c.left, c.right);
            });
            const int left = source ? u.getSourceLBoundary() : u.getTargetLBoundary();
            const int right = source ? u.getSourceRBoundary() : u.getTargetRBoundary();
            if (!c.reason) {
                EXPECT_FALSE(caught.thrown);
                EXPECT_EQ(left, c.left);
                EXPECT_EQ(right, c.right);
                continue;
            }
            ASSERT_TRUE(caught.thrown);
            EXPECT_EQ(caught.origin, source ? kSetSourceBoundaries : kSetTargetBoundaries);
            EXPECT_EQ(caught.reason, c.reason);
            EXPECT_EQ(caught.left, c.left);
            EXPECT_EQ(caught.right, c.right);
            EXPECT_EQ(left, 0); // a failed check changes nothing
            EXPECT_EQ(right, 0);
        }
    }
}

TEST(TranslationUnit, OneSidedSettersReportThePairSetter) {
    CInternalTranslationUnit u;
    u.setTargetBoundaries(5, 9);
    // The new right end is paired with the stored left end, and the pair (5,2) is what gets
    // checked and reported; the stored 9 survives.
    auto caught = catchBoundary([&] { u.setTargetRBoundary(2); });
    ASSERT_TRUE(caught.thrown);
    EXPECT_EQ(caught.origin, kSetTargetBoundaries);
    EXPECT_EQ(caught.reason, "Reversed Boundaries");
    EXPECT_EQ(caught.left, 5);
    EXPECT_EQ(caught.right, 2);
    EXPECT_EQ(u.getTargetRBoundary(), 9);
}

TEST(TranslationUnit, BoundaryMovesAdjustThePaddings) {
    CInternalTranslationUnit u;
    u.setSourceBoundaries(10, 20);
    u.setSourcePadding(2, 0);
    u.setSourceLBoundary(9); // one to the left: one more leading space
    EXPECT_EQ(u.getSourcePaddingBefore(), 3);

    CInternalTranslationUnit v;
    v.setSourceBoundaries(10, 20);
    v.setSourcePadding(2, 0);
    v.setSourceLBoundary(13); // three to the right: the padding cannot go below 0
    EXPECT_EQ(v.getSourcePaddingBefore(), 0);
    // [13,20] inclusive: the whole move comes off the span, though only two of the three positions
    // were padding.
    EXPECT_EQ(v.getSourceSpanLength(), 8);

    // When the text would no longer fit, the padding after gives way first,
    // then the padding before.
    CInternalTranslationUnit w;
    w.setSourceBoundaries(0, 9);
    w.setSource("abc");
    EXPECT_EQ(w.getSourcePaddingAfter(), 7);
    w.setSourcePaddingBefore(2);
    // Seven positions less three of text leave room for 4: the 2 before stay and the padding after
    // shrinks to 2.
    w.setSourceRBoundary(6);
    EXPECT_EQ(w.getSourcePaddingBefore(), 2);
    EXPECT_EQ(w.getSourcePaddingAfter(), 2);
    // Four positions leave room for 1, so the padding after is used up and the one before drops
    // from 2 to 1.
    w.setSourceRBoundary(3);
    EXPECT_EQ(w.getSourcePaddingBefore(), 1);
    EXPECT_EQ(w.getSourcePaddingAfter(), 0);
    EXPECT_EQ(w.getSourceStringLength(), 3);
}

// Each setter checks the sum of both paddings against the span. A one-sided setter adds the stored
// value of the other end, so setting 4 before with 2 after gives 6 against a length of 5, and the
// error reports (4,2).
TEST(TranslationUnit, PaddingSettersRejectTooMuchWhitespace) {
    struct Case {
        const char* origin;
        std::function<void(CInternalTranslationUnit&)> call;
        int left, right;
    };
    const Case cases[] = {
        {"CInternalTranslationUnit::setSourcePadding",
         [](CInternalTranslationUnit& u) { u.setSourcePadding(3, 3); }, 3, 3},
        {"CInternalTranslationUnit::setSourcePaddingBefore",
         [](CInternalTranslationUnit& u) { u.setSourcePaddingBefore(4); }, 4, 2},
        {"CInternalTranslationUnit::setSourcePaddingAfter",
         [](CInternalTranslationUnit& u) { u.setSourcePaddingAfter(5); }, 1, 5},
        {"CInternalTranslationUnit::setTargetPadding",
         [](CInternalTranslationUnit& u) { u.setTargetPadding(6, 0); }, 6, 0},
        {"CInternalTranslationUnit::setTargetPaddingBefore",
         [](CInternalTranslationUnit& u) { u.setTargetPaddingBefore(4); }, 4, 2},
        {"CInternalTranslationUnit::setTargetPaddingAfter",
         [](CInternalTranslationUnit& u) { u.setTargetPaddingAfter(5); }, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        CInternalTranslationUnit u; // spans of length 5, paddings (1, 2)
        u.setSourceBoundaries(0, 4);
        u.setTargetBoundaries(0, 4);
        u.setSourcePadding(1, 2);
        u.setTargetPadding(1, 2);
        auto caught = catchBoundary([&] { c.call(u); });
        ASSERT_TRUE(caught.thrown);
        EXPECT_EQ(caught.origin, c.origin);
        EXPECT_EQ(caught.reason, "Whitespace exceeds string length");
        EXPECT_EQ(caught.left, c.left);
        EXPECT_EQ(caught.right, c.right);
        EXPECT_EQ(u.getSourcePaddingBefore() + u.getTargetPaddingBefore(), 2);
        EXPECT_EQ(u.getSourcePaddingAfter() + u.getTargetPaddingAfter(), 4);
    }
}

// A null from a text getter means that nothing is cached. Invalidating the target leaves the
// source alone; invalidate drops the source as well.
TEST(TranslationUnit, CachedTextsAndValidity) {
    CInternalTranslationUnit u;
    EXPECT_EQ(u.getSource(), nullptr);
    EXPECT_FALSE(u.isSourceValid());
    u.setSourceBoundaries(0, 9);
    u.setSource("Hello");
    EXPECT_STREQ(u.getSource(), "Hello");
    EXPECT_TRUE(u.isSourceValid());
    EXPECT_EQ(u.getSourcePaddingAfter(), 5); // the rest of the span is trailing whitespace
    u.setSource(nullptr);                    // changes nothing
    EXPECT_STREQ(u.getSource(), "Hello");

    u.setTarget("Hallo");
    u.invalidateTarget();
    EXPECT_EQ(u.getTarget(), nullptr);
    EXPECT_TRUE(u.isSourceValid());
    u.invalidate();
    EXPECT_EQ(u.getSource(), nullptr);
    EXPECT_FALSE(u.isSourceValid());
}

// A provider is asked for the span without its paddings, and its answer goes before the cached
// text. Span [10,19] with paddings 2 and 3 starts the string at 12 and leaves 10 - 5 = 5
// characters, hence "CDEFG" and not "old".
TEST(TranslationUnit, ProviderSuppliesTheStringOfTheSpan) {
    // Declared before the unit, which goes on using its address, so the view is destroyed after
    // it.
    struct View : lark::ITextProvider {
        std::string text = "0123456789ABCDEFGHIJ";
        bool fail = false;
        bool GetTextFromPos(long start, long count, std::string& out) override {
            if (fail)
                return false;
            out = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
            return true;
        }
    } view;
    CInternalTranslationUnit u;
    u.setSourceBoundaries(10, 19);
    u.setSource("old");
    u.setSourcePadding(2, 3);
    u.setSourceTextProvider(&view);
    EXPECT_STREQ(u.getSource(), "CDEFG");
    view.fail = true; // a failed read keeps what was read last
    EXPECT_STREQ(u.getSource(), "CDEFG");
}

TEST(TranslationUnit, ListenerRegistration) {
    CInternalTranslationUnit u;
    RecordingListener same;
    EXPECT_TRUE(u.addTUChangeListener(&same));
    // A second registration succeeds without adding an entry, so a single notice arrives and a
    // single removal is enough.
    EXPECT_TRUE(u.addTUChangeListener(&same));
    u.notifySourceMoved(1, 2);
    EXPECT_EQ(same.notices, std::vector<std::string>{"SourceMoved(1,2)"});
    u.removeTUChangeListener(&same);
    u.notifySourceMoved(2, 3);
    EXPECT_EQ(same.notices.size(), 1u);

    // The unit takes 25 listeners. When full it turns away a new one but still accepts one it
    // already holds, and a removal frees a place at once.
    std::vector<RecordingListener> many(26);
    for (int i = 0; i < 25; ++i)
        EXPECT_TRUE(u.addTUChangeListener(&many[static_cast<std::size_t>(i)]));
    EXPECT_FALSE(u.addTUChangeListener(&many[25]));
    EXPECT_TRUE(u.addTUChangeListener(&many[0])); // already there: still fine
    u.removeTUChangeListener(&many[3]);
    EXPECT_TRUE(u.addTUChangeListener(&many[25]));
    u.notifyDeleting();
    EXPECT_EQ(many[25].notices.size(), 1u);
    EXPECT_TRUE(many[3].notices.empty());
    // The vector is declared after the unit and so is destroyed first; without this loop the
    // unit's destructor would call listeners that are gone.
    for (auto& l : many) // the unit's own destructor tells them again; keep that quiet
        u.removeTUChangeListener(&l);
}

TEST(TranslationUnit, FailingListenersAreDroppedAndTheOthersStillTold) {
    RecordingListener first, second, third;
    {
        CInternalTranslationUnit u;
        u.addTUChangeListener(&first);
        u.addTUChangeListener(&second);
        u.addTUChangeListener(&third);
        // The notifying call swallows both kinds of exception. A failing listener has recorded
        // this one notice, and since it is then dropped, the next notice leaves its count at 1.
        first.throwNext = RecordingListener::Throw::Std;
        second.throwNext = RecordingListener::Throw::Boundary; // freed by the unit
        u.notifyTargetModified(4, 3, 1);
        EXPECT_EQ(third.notices, std::vector<std::string>{"TargetModified(4,3,1)"});
        u.notifyTargetMoved(0, 5);
        EXPECT_EQ(first.notices.size(), 1u);
        EXPECT_EQ(second.notices.size(), 1u);
        EXPECT_EQ(third.notices.size(), 2u);
    }
    EXPECT_EQ(third.notices.back(), "Deleting"); // the destructor says goodbye
}

TEST(TranslationUnit, MovingBySendsTheOldAndNewLeft) {
    CInternalTranslationUnit u;
    RecordingListener l;
    u.setTargetBoundaries(3, 9);
    u.setSourceBoundaries(0, 4);
    u.addTUChangeListener(&l);
    // 3 - 5 would put the left end at -2; the move is refused as a whole and, like the move by 0,
    // sends no notice.
    EXPECT_FALSE(u.moveInTargetBy(-5)); // would pass the start of the text
    EXPECT_TRUE(u.moveInTargetBy(0));
    EXPECT_TRUE(l.notices.empty());
    EXPECT_EQ(u.getTargetLBoundary(), 3);
    EXPECT_TRUE(u.moveInTargetBy(-3));
    // Each notice gives the left end before and after: target [3,9] becomes [0,6], source [0,4]
    // becomes [7,11].
    EXPECT_TRUE(u.moveInSourceBy(7));
    EXPECT_EQ(u.getTargetLBoundary(), 0);
    EXPECT_EQ(u.getTargetRBoundary(), 6);
    EXPECT_EQ(u.getSourceRBoundary(), 11);
    EXPECT_EQ(l.notices, (std::vector<std::string>{"TargetMoved(3,0)", "SourceMoved(0,7)"}));
    // The listener is destroyed before the unit, so it has to leave the list first.
    u.removeTUChangeListener(&l);
}

namespace {

// Source [0,20] holding 21 characters; target [100,140] with paddings (2,3).
std::unique_ptr<CInternalTranslationUnit> sentencePair() {
    auto u = std::make_unique<CInternalTranslationUnit>();
    u->setSource("The quick brown fox j");
    u->setSourceBoundaries(0, 20);
    u->setTargetBoundaries(100, 140);
    u->setTargetPadding(2, 3);
    return u;
}

} // namespace

// -1 leaves an end open: (-1,9) runs from the start of the span and (11,-1) to its end. The caller
// owns the piece.
TEST(TranslationUnit, PartialCopyTakesTheWhitespaceOfItsEnd) {
    auto u = sentencePair();
    std::unique_ptr<CInternalTranslationUnit> head(u->partialCopySource(-1, 9));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getSourceLBoundary(), 0);
    EXPECT_EQ(head->getSourceRBoundary(), 9);
    EXPECT_STREQ(head->getSource(), "The quick ");
    // The piece gets no target text, only the whitespace at its own end of the target: the 2
    // positions before the string make [100,101], all of it padding.
    EXPECT_FALSE(head->isTargetValid());
    EXPECT_EQ(head->getTargetLBoundary(), 100);
    EXPECT_EQ(head->getTargetRBoundary(), 101);
    EXPECT_EQ(head->getTargetPaddingBefore(), 2);

    std::unique_ptr<CInternalTranslationUnit> tail(u->partialCopySource(11, -1));
    ASSERT_TRUE(tail);
    EXPECT_STREQ(tail->getSource(), "rown fox j");
    EXPECT_EQ(tail->getSourceLBoundary(), 11);
    EXPECT_EQ(tail->getSourceRBoundary(), 20);
    EXPECT_EQ(tail->getTargetLBoundary(), 138);
    EXPECT_EQ(tail->getTargetRBoundary(), 140);
    EXPECT_EQ(tail->getTargetPaddingAfter(), 3);
}

TEST(TranslationUnit, PartialCopyOutsideTheSpanIsRejected) {
    auto u = sentencePair();
    // The open end is resolved before the check, so (-1,30) is reported as (0,30); -3 is no such
    // marker and is reported as given.
    for (auto [from, to, left, right] :
         {std::tuple{5, 25, 5, 25}, std::tuple{-1, 30, 0, 30}, std::tuple{-3, 4, -3, 4}}) {
        auto caught = catchBoundary([&] { delete u->partialCopySource(from, to); });
        ASSERT_TRUE(caught.thrown);
        EXPECT_EQ(caught.origin, "CInternalTranslationUnit::partialCopySource");
        EXPECT_EQ(caught.reason, "Copy boundaries outside original boundaries");
        EXPECT_EQ(caught.left, left);
        EXPECT_EQ(caught.right, right);
    }
}

// Positions of the piece that have no cached character are filled with ~, so its text is as long
// as its span: [3,8] is six positions, of which "Hello" supplies "lo".
TEST(TranslationUnit, PartialCopyNeverReadsPastTheCachedText) {
    struct Case {
        const char* text; // null: no cached text
        int from, to;
        const char* expected;
    };
    const Case cases[] = {
        {"Hello", 3, 8, "lo~~~~"}, // the text ends inside the piece
        {nullptr, 3, 8, "~~~~~~"}, // no text at all
        {"Hello", 10, 12, "~~~"},  // the piece lies beyond the string
        {"Grüße", 1, 3, "rüß"},    // characters, not bytes
        {"Grüße", 3, 6, "ße~~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        CInternalTranslationUnit u;
        u.setSourceBoundaries(0, 20);
        u.setSource(c.text);
        std::unique_ptr<CInternalTranslationUnit> piece(u.partialCopySource(c.from, c.to));
        ASSERT_TRUE(piece);
        EXPECT_STREQ(piece->getSource(), c.expected);
        EXPECT_EQ(piece->getSourceSpanLength(), c.to - c.from + 1);
    }
}

namespace {

// An edit of the target and what it must leave: the value returned, the right end, the paddings,
// the text and the notice. For an insertion, caret is the place of the first new character; for a
// deletion it is the position just after the removed ones, so caret 18 with delta -2 removes 16
// and 17.
struct EditCase {
    int caret, delta;
    int result, right, before, after;
    const char* text;
    const char* notice;
};

} // namespace

// Target span [10,29]: four spaces, "abcdefghij" at [14,23], six spaces.
TEST(TranslationUnit, TargetEditsKeepSpanPaddingsAndText) {
    // The edit carries no characters, so the text gets marks: * for typed ones, + for trailing
    // spaces that join the string and - for leading ones. In each row the paddings and the text
    // add up to the span: caret 26 leaves 4 + 13 + 4 = 21, which is [10,30]. The result is the
    // part of delta that fell inside the span: 5 removed up to caret 12 start at 7, and the cut at
    // 10 leaves -2.
    const EditCase cases[] = {
        {16, 1, 1, 30, 4, 6, "ab*cdefghij", "TargetModified(16,15,1)"},
        {18, -2, -2, 27, 4, 6, "abefghij", "TargetModified(16,17,0)"},
        // typing two spaces past the string: they join it, the span grows by one
        {26, 1, 1, 30, 4, 4, "abcdefghij++*", "TargetModified(26,25,1)"},
        {30, 1, 1, 30, 4, 0, "abcdefghij++++++*", "TargetModified(30,29,1)"}, // just after
        {12, 1, 1, 30, 2, 6, "--*abcdefghij", "TargetModified(12,11,1)"},
        {27, -2, -2, 27, 4, 4, "abcdefghij", "TargetModified(25,26,0)"}, // in the spaces
        // across the leading spaces into the string: each part loses its own
        {16, -4, -4, 25, 2, 6, "cdefghij", "TargetModified(12,15,0)"},
        // begun before the span: cut at its start, and still a deletion
        {12, -5, -2, 27, 2, 6, "abcdefghij", "TargetModified(10,11,0)"},
        {16, -10, -6, 23, 0, 6, "cdefghij", "TargetModified(10,15,0)"},
        // at the very end: the notice names the last position of the span
        {30, -1, -1, 28, 4, 5, "abcdefghij", "TargetModified(28,28,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("caret " + std::to_string(c.caret) + " delta " + std::to_string(c.delta));
        CInternalTranslationUnit u;
        RecordingListener l;
        // The paddings come last: setting the text makes the ten spare positions trailing, and
        // (4,6) then divides them.
        u.setTargetBoundaries(10, 29);
        u.setTarget("abcdefghij");
        u.setTargetPadding(4, 6);
        u.addTUChangeListener(&l);
        EXPECT_EQ(u.modifyTarget(c.caret, c.delta), c.result);
        EXPECT_EQ(u.getTargetLBoundary(), 10);
        EXPECT_EQ(u.getTargetRBoundary(), c.right);
        EXPECT_EQ(u.getTargetPaddingBefore(), c.before);
        EXPECT_EQ(u.getTargetPaddingAfter(), c.after);
        EXPECT_STREQ(u.getTarget(), c.text);
        // The notice gives the first and last position, then 1 for these insertions or 0 for a
        // deletion; an insertion has its last position one before the first.
        EXPECT_EQ(l.notices, std::vector<std::string>{c.notice});
        u.removeTUChangeListener(&l);
    }
}

// ü and ß take two bytes each, so a byte position would miss the character meant. The insertion at
// 3 lands behind ü and makes the right end 6; the deletion up to 3 takes position 2 and brings it
// back to 5.
TEST(TranslationUnit, EditsCountCharactersNotBytes) {
    CInternalTranslationUnit u;
    u.setSource("Grüße!"); // text first: widening the span first would count as padding
    u.setSourceBoundaries(0, 5);
    EXPECT_EQ(u.modifySource(3, 1), 1);
    EXPECT_STREQ(u.getSource(), "Grü*ße!");
    EXPECT_EQ(u.modifySource(3, -1), -1); // the ü
    EXPECT_STREQ(u.getSource(), "Gr*ße!");
    EXPECT_EQ(u.getSourceRBoundary(), 5);
}

// Caret 5 is one past the span, and the deletion takes all five characters before it. The text
// becomes an empty string and not null, and the right end falls to one below the left.
TEST(TranslationUnit, DeletingTheWholeStringLeavesAnEmptyText) {
    CInternalTranslationUnit u;
    u.setSource("abcde");
    u.setSourceBoundaries(0, 4);
    EXPECT_EQ(u.getSourcePaddingAfter(), 0);
    EXPECT_EQ(u.modifySource(5, -5), -5);
    EXPECT_STREQ(u.getSource(), "");
    EXPECT_EQ(u.getSourceSpanLength(), 0);
}

TEST(TranslationUnit, EditOutsideTheSpanIsRejected) {
    struct Case {
        bool source;
        int caret;
    };
    // One step beyond either limit: a caret may stand just after the span, at 30, but not at 31.
    // The error reports the span, not the caret.
    for (auto c : {Case{false, 9}, Case{false, 31}, Case{true, 9}, Case{true, 31}}) {
        CInternalTranslationUnit u;
        u.setSourceBoundaries(10, 29);
        u.setTargetBoundaries(10, 29);
        auto caught = catchBoundary([&] {
            if (c.source)
                u.modifySource(c.caret, 1);
            else
                u.modifyTarget(c.caret, 1);
        });
        ASSERT_TRUE(caught.thrown);
        EXPECT_EQ(caught.origin, c.source ? "CInternalTranslationUnit::modifySource"
                                          : "CInternalTranslationUnit::modifyTarget");
        EXPECT_EQ(caught.reason,
                  c.source ? "caret not inside source span" : "caret not inside Target span");
        EXPECT_EQ(caught.left, 10);
        EXPECT_EQ(caught.right, 29);
        EXPECT_EQ(u.getSourceRBoundary() + u.getTargetRBoundary(), 58);
    }
}

// Attributes are found by name without regard to case, and a second one of the same name takes the
// place of the first. The attributes are locals of the test, so neither replacing nor deleting may
// free them.
TEST(TranslationUnit, AttributeTable) {
    using memorylink::attribute;
    CInternalTranslationUnit u;
    attribute a("Colour"), b("Note"), c("COLOUR");
    u.setUserAttr(&a);
    u.setUserAttr(&b);
    EXPECT_FALSE(u.hasUserAttr("Note")); // nothing counts while the source is invalid
    u.setSource("x");
    EXPECT_TRUE(u.hasUserAttr("note"));
    u.setUserAttr(&c); // replaces a; a is still ours to free
    EXPECT_EQ(u.getUserAttr("colour"), &c);
    EXPECT_EQ(u.getUserAttrCount(), 2);
    u.deleteUserAttr("colour");
    EXPECT_EQ(u.getUserAttrCount(), 1);
    EXPECT_EQ(u.getUserAttr("Note"), &b);
    EXPECT_FALSE(u.hasUserAttr("Colour"));

    std::vector<std::unique_ptr<attribute>> more;
    // The table holds 256. With b still in it 255 places are free, which n0 to n254 take, and n255
    // is left out without an exception.
    for (int i = 0; i < 256; ++i) {
        more.push_back(std::make_unique<attribute>(("n" + std::to_string(i)).c_str()));
        u.setUserAttr(more.back().get());
    }
    EXPECT_EQ(u.getUserAttrCount(), 256);
    EXPECT_FALSE(u.hasUserAttr("n255")); // did not fit
    EXPECT_TRUE(u.hasUserAttr("n254"));
}
