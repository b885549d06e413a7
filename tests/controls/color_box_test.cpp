/*
 * Checks a colour list by its index lookup and by the pixels it paints. The painting tests draw
 * one 40 x 18 item through drawItem and sample single points, so their coordinates hold for that
 * size only. Indices 0 to 13 are the table colours and 14 is the custom colour.
 */
#include "controls/color_box.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using lark::CColorBox;

namespace {

TEST(ColorBox, GetColorIndexFindsTableColoursTheCustomColourOrNone) {
    CColorBox box;
    box.SetCustomColor(QColor(10, 20, 30));
    // The last two rows differ by one step of blue: the first is the custom colour and gives 14,
    // the second matches nothing and gives 15, so the match has to be exact.
    const struct {
        QColor color;
        int index;
    } cases[] = {
        {QColor(0, 0, 0), 0},      {QColor(255, 255, 255), 1}, {QColor(128, 0, 0), 2},
        {QColor(128, 128, 0), 3},  {QColor(0, 0, 128), 4},     {QColor(128, 0, 128), 5},
        {QColor(0, 128, 128), 6},  {QColor(192, 192, 192), 7}, {QColor(255, 0, 0), 8},
        {QColor(0, 255, 0), 9},    {QColor(255, 255, 0), 10},  {QColor(0, 0, 255), 11},
        {QColor(255, 0, 255), 12}, {QColor(0, 255, 255), 13},  {QColor(10, 20, 30), 14},
        {QColor(10, 20, 31), 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box.GetColorIndex(c.color), c.index) << c.color.name().toStdString();
    // A custom colour equal to a table colour answers the table's index.
    box.SetCustomColor(QColor(0, 0, 255));
    EXPECT_EQ(box.GetColorIndex(QColor(0, 0, 255)), 11);
    // The list has 15 items, 0 to 14, so the 15 of a failed lookup is one past the end and no
    // valid item.
    EXPECT_EQ(box.count(), 15);
    EXPECT_EQ(box.MeasureItem(), QSize(10, 18));
}

QImage drawItem(const CColorBox& box, int index, unsigned state) {
    QImage img(40, 18, QImage::Format_RGB32);
    // Dark blue is painted by none of the items drawn here, so a pixel that DrawItem left alone
    // can be told apart.
    img.fill(Qt::darkBlue);
    QPainter p(&img);
    box.DrawItem(&p, img.rect(), index, state);
    return img;
}

TEST(ColorBox, UnselectedItemsAreASunkenSwatchOnGrey) {
    CColorBox box;
    const QImage img = drawItem(box, 8, 0);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(192, 192, 192));   // face
    EXPECT_EQ(img.pixelColor(2, 9), QColor(128, 128, 128));   // outer shadow
    EXPECT_EQ(img.pixelColor(3, 9), QColor(0, 0, 0));         // inner shadow
    EXPECT_EQ(img.pixelColor(20, 9), QColor(255, 0, 0));      // the colour
    EXPECT_EQ(img.pixelColor(20, 15), QColor(255, 255, 255)); // light edge
    EXPECT_EQ(img.pixelColor(39, 17), QColor(192, 192, 192));
}

TEST(ColorBox, SelectedItemsAreFilledAndOutlinedInGrey) {
    CColorBox box;
    const QImage img = drawItem(box, 11, CColorBox::kStateSelected);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::darkBlue)); // one pixel inside the left and top
    EXPECT_EQ(img.pixelColor(1, 1), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(20, 9), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(39, 17), QColor(192, 192, 192)); // the outline ends at the item's edge
    EXPECT_EQ(img.pixelColor(38, 16), QColor(0, 0, 255));
}

TEST(ColorBox, TheCustomItemCarriesThreeDotsInTheInverseColour) {
    CColorBox box;
    box.SetCustomColor(QColor(200, 100, 0));
    const QImage img = drawItem(box, 14, 0);
    // Each channel is 255 minus the custom one: 255 - 200 = 55, 255 - 100 = 155, 255 - 0 = 255.
    const QColor inverse(55, 155, 255);
    // The dots are 4 apart around the centre at 20, so they lie at x = 16, 20 and 24.
    const int mid = 9, start = 20 - 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(img.pixelColor(start + 4 * i, mid), inverse) << i;
    EXPECT_EQ(img.pixelColor(start + 2, mid), QColor(200, 100, 0));
    // With the focus the first dot moves one pixel left, from 16 to 15.
    const QImage sel = drawItem(box, 14, CColorBox::kStateFocus);
    EXPECT_EQ(sel.pixelColor(20 - 5, mid), inverse);
}

TEST(ColorBox, NoItemIsWhiteAndOutlinedWithTheFocus) {
    CColorBox box;
    QImage img = drawItem(box, -1, 0);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
    // The focus outline is inset by one pixel, so the corners (0, 0) and (39, 17) stay white.
    img = drawItem(box, -1, CColorBox::kStateFocus);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(38, 16), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(39, 17), QColor(Qt::white));
}

} // namespace
