/*
 * Checks the tables behind the eight translation directions, numbered 0 to 7. Each direction must
 * give its texts, codes and sections, and its source and target must lead back to the same number.
 * Dictionaries hang on the language pair instead, so they are reached through
 * GetReverseLanguagePair. Numbers outside the range must give null, empty, negative or zero
 * results.
 */
#include "outside/tonguekit/tonguekit.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tonguekit;

TEST(Tonguekit, TheEightDirections) {
    struct Case {
        int direction;
        const char* english;
        const char* german;
        const char* firstCode;
    };
    const Case cases[] = {
        {0, "German - English", "Deutsch - Englisch", "de_DE"},
        {1, "English - German", "Englisch - Deutsch", "en_US"},
        {2, "English - Italian", "Englisch - Italienisch", "en_US"},
        {3, "English - Spanish", "Englisch - Spanisch", "en_US"},
        {4, "English - French", "Englisch - Franz\u00f6sisch", "en_US"},
        {5, "German - French", "Deutsch - Franz\u00f6sisch", "de_DE"},
        {6, "English - Dutch", "Englisch - Niederl\u00e4ndisch", "en_US"},
        {7, "French - German", "Franz\u00f6sisch - Deutsch", "fr_FR"},
    };
    // Gathers the English menu texts; a text used twice would leave the set smaller than the
    // number of directions.
    QSet<QString> names;
    for (const Case& c : cases) {
        EXPECT_EQ(GetMenuTxt(c.direction, kGuiEnglish), QString::fromUtf8(c.english));
        EXPECT_EQ(GetMenuTxt(c.direction, kGuiGerman), QString::fromUtf8(c.german));
        // Language names hold no "-": callers split the text at the first one.
        EXPECT_EQ(GetMenuTxt(c.direction, kGuiFrench).count(u'-'), 1);
        // The first code belongs to the source language. value(0) gives an empty string for an
        // empty list, so a missing code fails the comparison instead of stopping the program.
        EXPECT_EQ(GetLanguageCodes(c.direction).value(0), QString::fromLatin1(c.firstCode));
        EXPECT_NE(GetWorkspace(c.direction), nullptr);
        EXPECT_NE(GetOptionSect(c.direction), nullptr);
        // The first argument is the pair's number, not the direction. 2 is accepted as the second
        // argument and 3 is refused below.
        EXPECT_NE(GetSystemDict(GetReverseLanguagePair(c.direction), 2), nullptr);
        EXPECT_EQ(SupportsUserDict(c.direction), 1);
        const Direction* d = GetDirection(c.direction);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(FindDirection(QString::fromLatin1(d->source), QString::fromLatin1(d->target)),
                  c.direction);
        names.insert(GetMenuTxt(c.direction, kGuiEnglish));
    }
    EXPECT_EQ(names.size(), kDirectionCount); // found back by exact text
    // Both orders of a pair share its number.
    EXPECT_EQ(GetReverseLanguagePair(0), GetReverseLanguagePair(1));
    // The pair cannot be had by halving the direction: 5 / 2 is 2 and 7 / 2 is 3, yet both are
    // German and French.
    EXPECT_EQ(GetReverseLanguagePair(5), GetReverseLanguagePair(7));
    EXPECT_NE(GetReverseLanguagePair(0), GetReverseLanguagePair(5));
}

TEST(Tonguekit, DirectionsOutsideTheEightHaveNothing) {
    // -1 and 8 are the first numbers beyond either end.
    for (int d : {-1, 8, 9, 10}) {
        EXPECT_EQ(GetWorkspace(d), nullptr) << d;
        EXPECT_EQ(GetOptionSect(d), nullptr) << d;
        EXPECT_EQ(GetDictSect(d), nullptr) << d;
        EXPECT_EQ(GetSubjSect(d), nullptr) << d;
        EXPECT_LT(GetReverseLanguagePair(d), 0) << d;
        EXPECT_TRUE(GetMenuTxt(d, kGuiEnglish).isEmpty()) << d;
        EXPECT_TRUE(GetLanguageCodes(d).isEmpty()) << d;
        EXPECT_EQ(SupportsUserDict(d), 0) << d;
    }
    // The negative pair number of an unknown direction can be passed straight on and gives null.
    // In the next check pair 0 is valid, so the null comes from the 3.
    EXPECT_EQ(GetSystemDict(-1, 0), nullptr);
    EXPECT_EQ(GetSystemDict(0, 3), nullptr);
    // Both languages are known, but the only direction from French leads to German.
    EXPECT_EQ(FindDirection(QStringLiteral("fr"), QStringLiteral("en")), -1);
}
