/*
 * Checks the credits widget without waiting for real time: the tests call Step themselves and read
 * the result as pixels from Picture. Text is found by comparing pixels with the background colour,
 * so the scrolling test keeps a plain background. Lines have to be set before StartScroll
 * succeeds, and CurrentLine and PixelCounter then tell how far the scroll has come.
 */
#include "panes/dialogs/credit_static.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Rows of the picture that hold something other than the background.
QList<int> inkRows(const QImage& image, const QColor& background) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) {
                rows << y;
                // One differing pixel is enough, so a row is listed once. The rows come out
                // ascending, which makes first() the topmost row with ink.
                break;
            }
    return rows;
}

TEST(CreditStatic, DefaultsAndSetters) {
    CCreditStatic credits;
    EXPECT_EQ(credits.GetColor(CCreditStatic::BackgroundColor), QColor(0x14, 0x14, 0x14));
    EXPECT_EQ(credits.GetColor(CCreditStatic::Style2Color), QColor(0x5A, 0x5A, 0x5A));
    EXPECT_EQ(credits.TextHeight(CCreditStatic::Style1), 20);
    EXPECT_EQ(credits.TextHeight(CCreditStatic::Normal), 15);
    EXPECT_EQ(credits.EscapeChar(CCreditStatic::EscPicture), QChar('^'));
    EXPECT_EQ(credits.Speed(), 70);
    credits.SetSpeed(2);
    EXPECT_EQ(credits.Speed(), 10); // 0 keeps the stored speed and selects it
    // A second argument other than 0 replaces the speed of the selected slot, here with 5.
    credits.SetSpeed(3, 5);
    EXPECT_EQ(credits.Speed(), 5);
    EXPECT_FALSE(credits.StartScroll()); // no lines
    EXPECT_FALSE(credits.IsScrolling());
    EXPECT_FALSE(credits.SetLines(999999, QChar('|'))); // no such string
    EXPECT_TRUE(credits.Lines().isEmpty());
}

TEST(CreditStatic, ScrollsLineByLineAndStartsOver) {
    CCreditStatic credits;
    credits.resize(120, 60);
    credits.SetLines(QStringLiteral("Larkspire\t|made by|us"), QChar('|'));
    ASSERT_EQ(credits.Lines().size(), 3);
    ASSERT_TRUE(credits.StartScroll());
    EXPECT_TRUE(credits.IsScrolling());
    const QColor background = credits.GetColor(CCreditStatic::BackgroundColor);
    // Before the first step the text is still below the visible area.
    EXPECT_TRUE(inkRows(credits.Picture(), background).isEmpty());

    // The first line rises from the bottom, one pixel a step.
    for (int i = 0; i < 12; ++i)
        credits.Step();
    EXPECT_EQ(credits.CurrentLine(), 0);
    EXPECT_EQ(credits.PixelCounter(), 12);
    const QList<int> rows = inkRows(credits.Picture(), background);
    ASSERT_FALSE(rows.isEmpty());
    // After 12 steps in a height of 60, ink can reach row 48 at the highest.
    EXPECT_GE(rows.first(), 60 - 12);
    credits.Step();
    const QList<int> later = inkRows(credits.Picture(), background);
    ASSERT_FALSE(later.isEmpty());
    EXPECT_EQ(later.first(), rows.first() - 1);

    // Enough steps take every line through and start from the top again.
    int wrapped = 0, previous = 0;
    for (int i = 0; i < 400; ++i) {
        credits.Step();
        // The line index only falls when the scroll starts over, so a drop counts as one wrap.
        if (credits.CurrentLine() < previous)
            ++wrapped;
        previous = credits.CurrentLine();
    }
    EXPECT_GE(wrapped, 1);
    credits.StopScroll();
    EXPECT_FALSE(credits.IsScrolling());
}

TEST(CreditStatic, BackgroundModes) {
    CCreditStatic credits;
    credits.resize(40, 40);
    credits.SetColor(CCreditStatic::BackgroundColor, QColor(200, 100, 50));
    EXPECT_EQ(credits.Picture().pixelColor(20, 20), QColor(200, 100, 50));
    credits.SetGradient(CCreditStatic::TopDark);
    const QImage ramp = credits.Picture();
    // Rows 1 and 38 lie close to the top and bottom edges of the 40 pixel picture.
    EXPECT_LT(ramp.pixelColor(20, 1).lightness(), ramp.pixelColor(20, 38).lightness());
    credits.SetGradient(CCreditStatic::BottomDark);
    const QImage down = credits.Picture();
    EXPECT_GT(down.pixelColor(20, 1).lightness(), down.pixelColor(20, 38).lightness());
    EXPECT_FALSE(credits.LoadBackgroundBitmap(QStringLiteral("/no/such/picture.png")));
}

} // namespace
