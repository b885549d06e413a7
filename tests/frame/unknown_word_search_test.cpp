// Where an unknown-word search stands, on its own: it moves forward
// sentence by sentence, ends at the range's end, on a stop or when an
// answer does not move it, and clears only the busy flag it set.
#include "frame/unknown_word_search.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

TEST(UnknownWordSearch, StepsThroughTheRangeToItsEnd) {
    UnknownWordSearch search;
    EXPECT_FALSE(search.Running());
    search.NoteBusy(true);
    search.Begin(10, 40);
    EXPECT_TRUE(search.Running());
    EXPECT_EQ(search.Range().m_nSpellCaret, 10);
    EXPECT_EQ(search.BeginStep(), 10);
    search.SetWindowOffset(3);
    search.SetSentence(12, 25); // blanks before the sentence passed over
    EXPECT_EQ(search.Range().m_nSpellOffset, 3);
    EXPECT_TRUE(search.Advance());
    EXPECT_EQ(search.Range().m_nSpellPos, 25);
    EXPECT_EQ(search.BeginStep(), 25);
    search.SetSentence(25, 40);
    EXPECT_FALSE(search.Advance()); // the range is done
    search.Finish();
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(search.Range().m_nSpellCaret, 10); // the caret goes back where it was
    EXPECT_TRUE(search.TakeBusy());
    EXPECT_FALSE(search.TakeBusy()); // cleared once only
}

TEST(UnknownWordSearch, EndsWhenAnAnswerDoesNotMoveIt) {
    struct Row {
        int askedAt, sentenceEnd;
        bool goesOn;
    };
    for (const Row r : {Row{5, 5, false}, Row{5, 3, false}, Row{5, 6, true}}) {
        UnknownWordSearch search;
        search.Begin(r.askedAt, 100);
        search.BeginStep();
        search.SetSentence(r.askedAt, r.sentenceEnd);
        EXPECT_EQ(search.Advance(), r.goesOn) << r.sentenceEnd;
    }
}

TEST(UnknownWordSearch, AStopEndsAfterTheSentenceInFlightAndStaysUntilCleared) {
    UnknownWordSearch search;
    search.NoteBusy(false); // someone else's run holds the busy flag
    search.Begin(0, 100);
    search.BeginStep();
    search.SetSentence(0, 20);
    search.RequestStop();
    EXPECT_TRUE(search.Running()); // the answer to the sentence in flight still comes
    EXPECT_FALSE(search.Advance());
    EXPECT_EQ(search.Range().m_nSpellPos, 20);
    search.Finish();
    EXPECT_TRUE(search.StopRequested());
    EXPECT_FALSE(search.TakeBusy());
    search.ClearStop();
    EXPECT_FALSE(search.StopRequested());
}

TEST(UnknownWordSearch, OnlyBlanksLeftPassesToTheEnd) {
    UnknownWordSearch search;
    search.Begin(4, 30);
    search.BeginStep();
    search.PassToEnd();
    EXPECT_EQ(search.Range().m_nSpellPos, 30);
    EXPECT_EQ(search.Range().m_nSpellSegEnd, 30);
    EXPECT_FALSE(search.Advance());
}

} // namespace
} // namespace lark
