/*
 * Checks the conversion between twips and measured text in both directions against one table of
 * units. A unit is passed as its row number in that table, so the rows are pinned down first, and
 * the parsing and formatting cases build on them. The last test feeds written text back into the
 * parser and allows for the error that rounding to two decimals can cause.
 */
#include "panes/dialogs/measure_unit.h"

#include <gtest/gtest.h>

using namespace lark;

namespace {

constexpr int kInches = 0, kCm = 1, kPoints = 2, kPicas = 3, kIn = 4, kDefault = kUnitCentimetres;

TEST(MeasureUnits, TableRows) {
    const auto& u = MeasureUnits();
    const int twips[] = {1440, 567, 20, 240, 1440, 1440, 567};
    const char* text[] = {"inches", "cm", "pt", "\"", "in", "inch", "cm"};
    const bool space[] = {false, true, true, true, false, false, true};
    const int names[] = {61250, 61251, 61252, 61253, 61254, 61255, 61251};
    // A unit added to the table needs a value in all four arrays, since the loop runs to the
    // table's count and not to theirs.
    for (int i = 0; i < kMeasureUnitCount; ++i) {
        EXPECT_EQ(u[size_t(i)].twipsPerUnit, twips[i]) << i;
        EXPECT_EQ(u[size_t(i)].text, QString::fromLatin1(text[i])) << i;
        EXPECT_EQ(u[size_t(i)].space, space[i]) << i;
        EXPECT_EQ(u[size_t(i)].nameId, names[i]) << i;
    }
}

TEST(MeasureUnits, TextToTwips) {
    struct Case {
        const char* text;
        bool ok;
        int twips;
    };
    // Letter case is ignored and leading blanks are skipped, but a trailing blank is refused. A
    // bare number takes the default unit: 55.87 x 567 = 31678.29, rounded to 31678.
    const Case cases[] = {
        {"2,5", true, 1418}, // 2.5 x 567 = 1417.5, half away from zero
        {"2.5", true, 1418},    {"2.5 cm", true, 1418},  {"1 CM", true, 567},
        {"1 in", true, 1440},   {"1 inch", true, 1440},  {"1inches", true, 1440},
        {"1 INCH", true, 1440}, {"1 pt", true, 20},      {"0.5pt", true, 10},
        {"1\"", true, 240},     {"  3", true, 1701},     {"+2", true, 1134},
        {"-1", true, -567},     {"1e3 pt", true, 20000}, {"55.87", true, 31678},
        {"cm", true, 0}, // no number: 0 in the unit named
        {"", false, 0},         {"abc", false, 0},       {"2.5 km", false, 0},
        {"2 cm ", false, 0},    {"1,5,5", false, 0},     {"nan", false, 0},
        {"1e40", false, 0},     {"2 c m", false, 0},     {"2 \u00b5m", false, 0},
    };
    for (const Case& c : cases) {
        // No case yields this value, so it shows whether a refused text touched the result.
        int twips = -12345;
        const bool ok = TextToTwips(QString::fromUtf8(c.text), &twips, kDefault);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(twips, c.twips) << c.text;
        else
            EXPECT_EQ(twips, -12345) << c.text << ": a refused text leaves the result alone";
    }
    // A number alone takes the current unit.
    int twips = 0;
    ASSERT_TRUE(TextToTwips(QStringLiteral("2"), &twips, kPoints));
    EXPECT_EQ(twips, 40);
    ASSERT_TRUE(TextToTwips(QStringLiteral("2"), &twips, kInches));
    EXPECT_EQ(twips, 2880);
}

TEST(MeasureUnits, TwipsToText) {
    struct Case {
        int twips, decimals, unit;
        const char* text;
    };
    // Trailing zeros are dropped and a half rounds up: 10 / 20 = 0.5 becomes 1 without decimals.
    // 850 / 567 = 1.499 gives 1, while 851 / 567 = 1.501 gives 2.
    const Case cases[] = {
        {1418, 2, kCm, "2.5 cm"},   {567, 2, kCm, "1 cm"},         {31680, 2, kCm, "55.87 cm"},
        {0, 2, kCm, "0 cm"},        {1440, 2, kInches, "1inches"}, {720, 2, kIn, "0.5in"},
        {30, 2, kPoints, "1.5 pt"}, {240, 2, kPicas, "1 \""},      {-567, 2, kCm, "-1 cm"},
        {566, 2, kCm, "1 cm"}, // 0.998: the rounding carries into the whole number
        {850, 0, kCm, "1 cm"},      {851, 0, kCm, "2 cm"},         {10, 0, kPoints, "1 pt"},
        {1, 2, kPoints, "0.05 pt"}, {1, 3, kCm, "0.002 cm"},       {31680, 2, kDefault, "55.87 cm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwipsToText(c.twips, c.decimals, c.unit), QString::fromUtf8(c.text))
            << c.twips << " in unit " << c.unit;
}

TEST(MeasureUnits, WrittenPositionsReadBackClosely) {
    // The tolerance is 8 twips for inches (1440 / 200 + 1) and 1 for points, where 20 / 200 is 0
    // in integers.
    for (int unit = 0; unit < kMeasureUnitCount; ++unit)
        for (int twips = 0; twips <= 31680; twips += 97) {
            int back = -1;
            ASSERT_TRUE(TextToTwips(TwipsToText(twips, 2, unit), &back, kDefault)) << twips;
            // Two decimals of the unit: within half a hundredth of it.
            EXPECT_LE(std::abs(back - twips), MeasureUnits()[size_t(unit)].twipsPerUnit / 200 + 1)
                << twips << " in unit " << unit;
        }
}

} // namespace
