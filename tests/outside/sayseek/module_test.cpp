// The module's five entry points, taken by name from the built module as the
// program takes them.
#include "outside/sayseek/sayseek.h"
#include "platform/library.h"

#include <gtest/gtest.h>

namespace {

// Loads the module anew for each test and fetches its functions by exported name. The pointers
// lead into the loaded library, so lib is a member and lives as long as they do.
class SaySeekModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Load(QStringLiteral("SaySeek.dll"))) << lib.ErrorString().toStdString();
        look = lib.ResolveAs<sayseek::LookFn>("SaySeekLook");
        lookWord = lib.ResolveAs<sayseek::LookWordFn>("SaySeekLookWord");
        init = lib.ResolveAs<sayseek::InitFn>("SaySeekInit");
        free = lib.ResolveAs<sayseek::FreeFn>("SaySeekFree");
        // The name must match the export letter for letter, shortened spelling included, or the
        // pointer stays null and the assertion below stops the test.
        setThreshold = lib.ResolveAs<sayseek::SetThresholdFn>("SaySeekSetTrshld");
        ASSERT_TRUE(look && lookWord && init && free && setThreshold);
        // The pair and the threshold are kept inside the module between calls. Clearing both gives
        // each test the same start, whatever ran before in this process.
        free();
        setThreshold(0);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when this pointer may still be null.
        if (free)
            free();
    }

    lark::Library lib;
    sayseek::LookFn look = nullptr;
    sayseek::LookWordFn lookWord = nullptr;
    sayseek::InitFn init = nullptr;
    sayseek::FreeFn free = nullptr;
    sayseek::SetThresholdFn setThreshold = nullptr;
    const QString sentence = QStringLiteral("Er hat mir einen Bären aufgebunden.");
};

} // namespace

TEST_F(SaySeekModule, LooksUpOnlyWhenInitialisedAndOn) {
    // Filled beforehand to show that a refused lookup empties the caller's list instead of leaving
    // old hits in it.
    QList<sayseek::IdiomHit> hits{{"stale", "stale", 1}};
    EXPECT_EQ(look(sentence, -1, &hits), 0); // not initialised
    EXPECT_TRUE(hits.isEmpty());

    ASSERT_EQ(init(0), 0);
    EXPECT_EQ(look(sentence, -1, &hits), 0); // threshold 0: off
    setThreshold(50);
    const int found = look(sentence, -1, &hits);
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(found, int(hits.size()));
    EXPECT_EQ(hits[0].idiom, QStringLiteral("jemandem einen Bären aufbinden"));
    EXPECT_EQ(look(sentence, -1, nullptr), 0);

    setThreshold(94); // the hit scores 93
    EXPECT_EQ(look(sentence, -1, &hits), 0);
    // The sentence scores 100, so a threshold cut down to 100 would still find it. Getting 0 shows
    // that 101 switches the lookup off.
    setThreshold(101); // out of range: off
    EXPECT_EQ(look(QStringLiteral("Da liegt der Hund begraben."), -1, &hits), 0);

    // A valid threshold is set before freeing, so only the missing pair can explain the 0.
    setThreshold(50);
    free();
    EXPECT_EQ(look(sentence, -1, &hits), 0);
    EXPECT_TRUE(hits.isEmpty());
}

TEST_F(SaySeekModule, InitAcceptsOnlyPairsWithACollection) {
    setThreshold(50);
    EXPECT_EQ(init(1), 0);
    QList<sayseek::IdiomHit> hits;
    EXPECT_GT(look(QStringLiteral("It cost an arm and a leg."), -1, &hits), 0);
    EXPECT_EQ(hits[0].translation, QStringLiteral("ein Vermögen kosten"));
    for (int pair : {-1, 2, 7, 10, 11}) {
        EXPECT_EQ(init(pair), 1) << pair;
        // The same sentence gave hits under pair 1 above. A refused init therefore also drops the
        // pair that was loaded, instead of leaving it in use.
        EXPECT_EQ(look(QStringLiteral("It cost an arm and a leg."), -1, &hits), 0) << pair;
    }
}

TEST_F(SaySeekModule, LookWordNeedsAnInitialisedPair) {
    QList<sayseek::IdiomHit> hits;
    EXPECT_EQ(lookWord(QStringLiteral("Bären"), -1, &hits), 0);
    ASSERT_EQ(init(0), 0);
    // The threshold is still the 0 from SetUp, which turns look off but does not hold back
    // lookWord.
    EXPECT_GT(lookWord(QStringLiteral("Bären"), -1, &hits), 0);
    EXPECT_EQ(hits[0].idiom, QStringLiteral("jemandem einen Bären aufbinden"));
    EXPECT_EQ(lookWord(QStringLiteral("Bären"), -1, nullptr), 0);
}
