/*
 * Exercises idiom look-up through CSaySeekLibrary and the service on top of it. A new object finds
 * nothing until a threshold from 1 to 100 is set, and a pair outside 0 to 10 is refused before the
 * library is loaded. Hits come back in a list the caller passes in, which a failed call empties.
 * The library serves one pair at a time, even across objects, so changing the pair costs a new
 * initialisation. Trace lines and a missing-file hook make loading and initialising visible to the
 * tests.
 */
#include "services/idioms/idiom_service.h"
#include "services/idioms/say_seek_library.h"

#include "support/missing_library.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

using lark::CSaySeekLibrary;
using lark::IdiomHit;

namespace {

const QString kBear = QStringLiteral("jemandem einen Bären aufbinden");
// Scores 93 for kBear: "Bären" as written, "aufgebunden" only inflected.
const QString kGermanSentence = QStringLiteral("Gestern hat er mir einen Bären aufgebunden.");
// The trace line of each time the library is asked to initialise a pair.
const QString kInitialising = QStringLiteral("initialising pair");

// Looks for the exact idiom text and ignores position and score, for tests where other hits may be
// present too.
bool Has(const QList<IdiomHit>& hits, const QString& idiom) {
    for (const IdiomHit& h : hits)
        if (h.idiom == idiom)
            return true;
    return false;
}

} // namespace

TEST(SaySeekLibrary, ThresholdOutsideOneToHundredTurnsLookUpOff) {
    struct Case {
        int value;
        int enabled;
        int threshold;
    };
    // A value out of range is not clamped: 101 gives threshold 0 and not 100. All values go to one
    // object, so 101 also has to undo the 45 set before it.
    const Case cases[] = {{100, 1, 100}, {1, 1, 1}, {45, 1, 45},
                          {101, 0, 0},   {0, 0, 0}, {-5, 0, 0}};
    CSaySeekLibrary lib;
    for (const Case& c : cases) {
        lib.SetThreshold(c.value);
        EXPECT_EQ(lib.IsEnabled(), c.enabled) << c.value;
        EXPECT_EQ(lib.Threshold(), c.threshold) << c.value;
    }
}

TEST(SaySeekLibrary, GermanIdiomIsFoundAtOrBelowItsScoreOnly) {
    CSaySeekLibrary lib;
    QList<IdiomHit> hits;
    lib.SetThreshold(93);
    EXPECT_NE(lib.LookUp(0, kGermanSentence, -1, hits), 0) << lib.ErrorString().toStdString();
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(hits[0].idiom, kBear);
    EXPECT_EQ(hits[0].translation, QStringLiteral("to pull someone's leg"));
    EXPECT_EQ(hits[0].percentage, 93);

    // The new threshold reaches the bound library at once.
    lib.SetThreshold(94);
    EXPECT_EQ(lib.LookUp(0, kGermanSentence, -1, hits), 0);
    EXPECT_FALSE(Has(hits, kBear));

    // Off: nothing is asked.
    lib.SetThreshold(0);
    // Capturing starts after the look-ups above, so their trace lines do not count. The call below
    // uses pair 1 because pair 0 is already initialised and would leave no trace even if the
    // library were asked.
    lark::test_support::TraceCapture trace;
    EXPECT_EQ(lib.LookUp(1, kGermanSentence, -1, hits), 0);
    EXPECT_TRUE(hits.isEmpty());
    EXPECT_EQ(trace.Count(kInitialising), 0);
}

TEST(SaySeekLibrary, PairOutsideZeroToTenIsRefusedWithoutLoading) {
    CSaySeekLibrary lib;
    lib.SetThreshold(50);
    // Were the library loaded, the missing-file hook would say so.
    lark::MissingLibraryScope missing({QString::fromLatin1(CSaySeekLibrary::kFileName)});
    for (int pair : {11, -1}) {
        // Starts with a stale hit to show that a refused look-up empties the list instead of
        // leaving old results in it.
        QList<IdiomHit> hits{{"stale", "stale", 1}};
        EXPECT_EQ(lib.LookUp(pair, kGermanSentence, -1, hits), 0) << pair;
        EXPECT_TRUE(hits.isEmpty());
        EXPECT_TRUE(lib.ErrorString().contains(QLatin1String("pair"))) << pair;
        EXPECT_EQ(lib.Bind(pair), -1);
    }
}

TEST(SaySeekLibrary, MissingLibraryFindsNothingAndIsTriedAgainOnEveryCall) {
    CSaySeekLibrary lib;
    lib.SetThreshold(50);
    QList<IdiomHit> hits;
    {
        lark::MissingLibraryScope missing({QStringLiteral("sayseek.DLL")});
        // The second round must fail just like the first, with the error text set again.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lib.LookUp(0, kGermanSentence, -1, hits), 0);
            EXPECT_TRUE(hits.isEmpty());
            EXPECT_TRUE(lib.ErrorString().contains(QLatin1String("not found")))
                << lib.ErrorString().toStdString();
        }
        EXPECT_EQ(lib.LookUpWord(0, QStringLiteral("Bären"), -1, hits), 0);
        lark::SaySeekIdiomService service(lib);
        EXPECT_TRUE(service.LookUp(0, kGermanSentence, -1).isEmpty());
    }
    // The same object succeeds as soon as the file can be found, so a failed load is not
    // remembered.
    EXPECT_NE(lib.LookUp(0, kGermanSentence, -1, hits), 0);
    EXPECT_TRUE(Has(hits, kBear));
}

TEST(SaySeekLibrary, PairWithoutCollectionIsRefusedByTheLibrary) {
    CSaySeekLibrary lib;
    lib.SetThreshold(50);
    QList<IdiomHit> hits;
    // Pair 3 lies within 0 to 10 and so passes the range check; the refusal comes from the library
    // itself, which the error text tells apart.
    EXPECT_EQ(lib.LookUp(3, QStringLiteral("It cost an arm and a leg."), -1, hits), 0);
    EXPECT_TRUE(lib.ErrorString().contains(QLatin1String("refused")));
    EXPECT_EQ(lib.Bind(3), -1);
}

TEST(SaySeekLibrary, EachPairIsInitialisedOnceUntilAnotherPairIsUsed) {
    CSaySeekLibrary lib;
    lib.SetThreshold(50);
    QList<IdiomHit> hits;
    lark::test_support::TraceCapture trace;
    lib.LookUp(0, kGermanSentence, -1, hits);
    // The results do not matter here; the repeated call is made to show that the count stays at 1.
    lib.LookUp(0, kGermanSentence, -1, hits);
    EXPECT_EQ(trace.Count(kInitialising), 1);
    EXPECT_EQ(trace.Count(QStringLiteral("library loaded")), 1);

    EXPECT_NE(lib.LookUp(1, QStringLiteral("It cost an arm and a leg."), -1, hits), 0);
    EXPECT_EQ(hits[0].idiom, QStringLiteral("to cost an arm and a leg"));
    EXPECT_EQ(trace.Count(kInitialising), 2);

    // Going back to pair 0 initialises it again, since the switch to pair 1 displaced it: the
    // count runs 1, 2, 3.
    EXPECT_NE(lib.LookUp(0, kGermanSentence, -1, hits), 0);
    EXPECT_EQ(trace.Count(kInitialising), 3);
    EXPECT_TRUE(Has(hits, kBear));

    // Released: the next look-up binds again.
    lib.Release();
    EXPECT_NE(lib.LookUp(0, kGermanSentence, -1, hits), 0);
    EXPECT_EQ(trace.Count(kInitialising), 4);
}

TEST(SaySeekLibrary, TwoObjectsShareTheLibraryWithoutMixingPairs) {
    CSaySeekLibrary german, english;
    german.SetThreshold(50);
    english.SetThreshold(50);
    QList<IdiomHit> hits;
    ASSERT_NE(german.LookUp(0, kGermanSentence, -1, hits), 0);
    ASSERT_NE(english.LookUp(1, QStringLiteral("Break a leg!"), -1, hits), 0);
    // The library now serves English; the German object must bind again.
    EXPECT_NE(german.LookUp(0, kGermanSentence, -1, hits), 0);
    EXPECT_EQ(hits[0].idiom, kBear);
}

TEST(SaySeekLibrary, LookUpWordListsTheIdiomsOfAWord) {
    CSaySeekLibrary lib;
    QList<IdiomHit> hits;
    EXPECT_EQ(lib.LookUpWord(0, QStringLiteral("Bären"), -1, hits), 0); // off
    lib.SetThreshold(45);
    EXPECT_NE(lib.LookUpWord(0, QStringLiteral("Bären"), -1, hits), 0);
    EXPECT_TRUE(Has(hits, kBear));
}

TEST(IdiomService, ServiceReturnsHitsBestFirstAndFollowsTheThreshold) {
    auto service = lark::MakeSaySeekIdiomService();
    ASSERT_TRUE(service);
    service->SetThreshold(50);
    const QList<IdiomHit> hits = service->LookUp(
        0, QStringLiteral("Da liegt der Hund begraben: er hat mir einen Bären aufgebunden."), -1);
    // Both idioms of the sentence must be found, and the size is asserted before hits[0] is read.
    // The exact match at 100 comes before the inflected one.
    ASSERT_GE(hits.size(), 2);
    EXPECT_EQ(hits[0].idiom, QStringLiteral("da liegt der Hund begraben"));
    EXPECT_EQ(hits[0].percentage, 100);
    EXPECT_TRUE(Has(hits, kBear));
    // The service keeps its threshold in the shared library object, so a setting made through one
    // shows in the other.
    EXPECT_EQ(lark::SaySeekLibrary().Threshold(), 50);

    service->SetThreshold(0);
    EXPECT_TRUE(service->LookUp(0, kGermanSentence, -1).isEmpty());
    EXPECT_EQ(lark::SaySeekLibrary().IsEnabled(), 0);
}
