// The archive check's figures and report on their own: score bands, the
// take-over score the user set, and the averages of an empty check.
#include "frame/archive_check.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

// Labels that show which id stands where.
QString Label(int id) {
    // The id in brackets stands in for the resource text, so 64089 turns into "[64089]" and an
    // expected report shows which text stands at which place.
    return QStringLiteral("[%1]").arg(id);
}

// The bands and the taking are separate counts: 84 and 80 fall in the over-80 band but miss the
// take-over score of 85, so three scores land there and one of them is copied.
TEST(ArchiveCheck, ScoreBandsAndTakeOver) {
    ArchiveCheck check;
    check.Begin(85);
    EXPECT_TRUE(check.Running());
    struct Row {
        int score;
        bool taken;
    };
    for (const Row r : {Row{100, true}, Row{95, true}, Row{90, true}, Row{85, true}, Row{84, false},
                        Row{80, false}, Row{79, false}, Row{0, false}})
        EXPECT_EQ(check.Count(r.score), r.taken) << r.score;
    check.Finish(true);
    EXPECT_FALSE(check.Running());
    EXPECT_TRUE(check.Completed());
    const ArchiveCheck::Tally& t = check.Result();
    EXPECT_EQ(t.segments, 8);
    EXPECT_EQ(t.exact, 1);
    EXPECT_EQ(t.over90, 2);
    EXPECT_EQ(t.over80, 3); // 85, 84, 80
    EXPECT_EQ(t.copied, 4);
    // Integer division: 613 / 8 gives 76. The segment with score 0 adds nothing to the sum but
    // still counts in the divisor.
    EXPECT_EQ(check.TotalAverage(), (100 + 95 + 90 + 85 + 84 + 80 + 79) / 8);
    // Only the copied segments' own scores.
    EXPECT_EQ(check.CopiedAverage(), (100 + 95 + 90 + 85) / 4);
}

TEST(ArchiveCheck, AnEmptyCheckReportsNothingCopiedAtFullScore) {
    ArchiveCheck check;
    check.Begin(80);
    check.SetArchiveName(QStringLiteral("Standard"));
    check.Finish(true);
    EXPECT_EQ(check.TotalAverage(), 0);
    // With no copied segment there is nothing to divide by; the average is then 100, unlike the
    // total average of 0.
    EXPECT_EQ(check.CopiedAverage(), 100);
    EXPECT_EQ(check.ReportText(Label), QStringLiteral("[64089]0%\n\n[64090]0\n[64091]0\n"
                                                      "[64092]100%\n[64093]0\n[64094]0\n"
                                                      "[64095]0\n"));
    EXPECT_EQ(check.ReportCaption(Label), QStringLiteral("[64096]Standard"));
}

TEST(ArchiveCheck, ANewCheckStartsFromNothing) {
    ArchiveCheck check;
    check.Begin(80);
    check.SetArchiveName(QStringLiteral("Old"));
    check.Count(100);
    check.Finish(false);
    EXPECT_FALSE(check.Completed());
    check.Begin(90);
    EXPECT_EQ(check.Result().segments, 0);
    EXPECT_EQ(check.Result().copied, 0);
    EXPECT_TRUE(check.ArchiveName().isEmpty());
    EXPECT_EQ(check.TakeOverScore(), 90);
    // 85 would pass the first check's score of 80, so the refusal shows that the second Begin
    // replaced it with 90.
    EXPECT_FALSE(check.Count(85));
}

} // namespace
} // namespace lark
