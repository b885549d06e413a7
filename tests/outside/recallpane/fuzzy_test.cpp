/*
 * Checks how a sentence is cut into tokens and how two sentences are scored from 0 to 100. Case
 * and extra blanks cost one point, while changed words, numbers, punctuation or tags cost more or
 * less by their kind.
 */
#include "outside/recallpane/fuzzy.h"

#include <gtest/gtest.h>

using namespace recallpane;

TEST(Fuzzy, TokensKeepNumbersTagsAndPunctuationApart) {
    const auto t = Tokenize(QStringLiteral("Press <b>Start</b> 3,5 times, {1}now{/1}!"));
    QStringList kinds;
    // Kind 0 is a word, 1 a number, 2 punctuation and 3 a tag; 3,5 stays one number.
    for (const Token& k : t)
        kinds << QString::number(int(k.kind)) + u':' + k.text;
    EXPECT_EQ(kinds.join(u' '), QStringLiteral("0:press 3:<b> 0:start 3:</b> 1:3,5 0:times 2:, "
                                               "3:{1} 0:now 3:{/1} 2:!"));
    // Each word appears once, in lower case and without the full stop.
    EXPECT_EQ(IndexWords(QStringLiteral("Der Hund und der Hund.")),
              QStringList({"der", "hund", "und"}));
}

TEST(Fuzzy, ScoresFollowTheKindOfChange) {
    struct Case {
        const char* a;
        const char* b;
        int low, high;
    } cases[] = {
        {"The dog sleeps.", "The dog sleeps.", 100, 100},
        {"The dog sleeps.", "the  DOG sleeps.", 99, 99}, // case and blanks
        {"Take 3 files.", "Take 4 files.", 85, 98},      // a number costs half a word
        {"The dog sleeps in the garden.", "The cat sleeps in the garden.", 80, 89},
        {"The dog sleeps.", "The dog sleeps", 85, 98},              // punctuation
        {"Open the <b>file</b>.", "Open the <i>file</i>.", 85, 98}, // other tags
        {"The dog sleeps.", "Completely different words here now.", 0, 20},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        const int s = MatchScore(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_GE(s, c.low) << c.a << " / " << c.b;
        EXPECT_LE(s, c.high) << c.a << " / " << c.b;
        // Swapping the two sentences must not change the score.
        EXPECT_EQ(s, MatchScore(QString::fromUtf8(c.b), QString::fromUtf8(c.a)));
    }
}
