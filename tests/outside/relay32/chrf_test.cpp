// The quality benchmark's score: worked values of chrF, so that a change in
// the engine's figures is a change in the engine and not in the yardstick.
#include "../../../bench/quality/chrf.h"

#include <gtest/gtest.h>

TEST(QualityChrF, WorkedValues) {
    struct Case {
        const char* hyp;
        const char* ref;
        double score;
    };
    const Case cases[] = {
        {"the house", "the house", 100.0},
        {"thehouse", "the  house", 100.0}, // blanks do not count
        {"xyz", "abc", 0.0},
        {"", "abc", 0.0},
        // n=1: P 1, R 2/3; n=2: P 1, R 1/2; n=3: P 0, R 0 -> P 2/3, R 7/18.
        {"ab", "abc", 100.0 * 5 * (2.0 / 3) * (7.0 / 18) / (4 * (2.0 / 3) + 7.0 / 18)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(quality::ChrF::sentence(QString::fromUtf8(c.hyp), QString::fromUtf8(c.ref)),
                    c.score, 1e-9)
            << c.hyp << " / " << c.ref;
}

TEST(QualityChrF, RecallWeighsMoreThanPrecisionAndCountsAddUpOverASet) {
    // Beta 2: a short, exact fragment scores lower than a long one with the
    // same error rate on the other side.
    const double shortHyp = quality::ChrF::sentence("abcdef", "abcdefghijkl");
    const double longHyp = quality::ChrF::sentence("abcdefghijklmnopqrstuvwx", "abcdefghijkl");
    EXPECT_LT(shortHyp, longHyp);
    // A set is scored on its summed counts, not as the mean of its sentences.
    quality::ChrF set;
    set.add("abcdefghij", "abcdefghij");
    set.add("x", "y");
    const double mean = (100.0 + 0.0) / 2;
    EXPECT_GT(set.score(), mean);
}
