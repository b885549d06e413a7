#include "controls/draw_tools.h"

#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace lark;

namespace {

struct HlsCase {
    ColorWord rgb;
    int hue, luminance, saturation;
    ColorWord back; // HLSToRGB of the word
};

TEST(ColourArithmetic, RgbToHlsAndBack) {
    const HlsCase cases[] = {
        {RGBWord(255, 255, 255), 0, 255, 0, RGBWord(255, 255, 255)},
        {RGBWord(0, 0, 0), 0, 0, 0, RGBWord(0, 0, 0)},
        // H = 360 stays (only values above are reduced): hue byte 255
        {RGBWord(255, 0, 0), 255, 127, 255, RGBWord(254, 0, 0)},
        // red and green tests both run; green, the later, wins: 60 degrees
        {RGBWord(255, 255, 0), 42, 127, 255, RGBWord(254, 251, 0)},
        {RGBWord(128, 128, 128), 0, 128, 0, RGBWord(128, 128, 128)},
        {RGBWord(0, 0, 255), 170, 127, 255, RGBWord(0, 0, 254)},
        {RGBWord(0, 255, 0), 85, 127, 255, RGBWord(0, 254, 0)},
    };
    for (const HlsCase& c : cases) {
        const quint32 hls = RGBToHLS(c.rgb);
        EXPECT_EQ(int(hls & 0xFF), c.hue) << std::hex << c.rgb;
        EXPECT_EQ(int((hls >> 8) & 0xFF), c.luminance) << std::hex << c.rgb;
        EXPECT_EQ(int((hls >> 16) & 0xFF), c.saturation) << std::hex << c.rgb;
        EXPECT_EQ(hls >> 24, 0u);
        EXPECT_EQ(HLSToRGB(hls), c.back) << std::hex << c.rgb;
    }
}

TEST(ColourArithmetic, RoundTripStaysWithinTruncation) {
    // The hue has 256 steps for 360 degrees and every step truncates: a
    // channel may come back up to 7 lower or higher, never more. Greys come
    // back exact.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                const ColorWord c = RGBWord(r, g, b);
                const ColorWord back = HLSToRGB(RGBToHLS(c));
                EXPECT_LE(std::abs(RedOf(back) - r), 7) << r << ',' << g << ',' << b;
                EXPECT_LE(std::abs(GreenOf(back) - g), 7) << r << ',' << g << ',' << b;
                EXPECT_LE(std::abs(BlueOf(back) - b), 7) << r << ',' << g << ',' << b;
            }
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(HLSToRGB(RGBToHLS(RGBWord(v, v, v))), RGBWord(v, v, v));
}

TEST(ColourArithmetic, TransformMovesLuminanceAndSaturation) {
    EXPECT_EQ(HLSTransform(RGBWord(255, 255, 255), -1, 1), RGBWord(252, 251, 251));
    // Zero percentages give the round trip, truncation included.
    EXPECT_EQ(HLSTransform(RGBWord(255, 0, 0), 0, 0), RGBWord(254, 0, 0));
    // +100 is white and -100 black for every colour; in single precision
    // some colours (this orange among them) missed white by one step.
    EXPECT_EQ(HLSTransform(RGBWord(224, 96, 32), 100, 0), RGBWord(255, 255, 255));
    for (int r = 0; r < 256; r += 16)
        for (int g = 0; g < 256; g += 16)
            for (int b = 0; b < 256; b += 16) {
                const ColorWord c = RGBWord(r, g, b);
                EXPECT_EQ(HLSTransform(c, 100, 0), RGBWord(255, 255, 255))
                    << r << ',' << g << ',' << b;
                EXPECT_EQ(HLSTransform(c, -100, 0), RGBWord(0, 0, 0)) << r << ',' << g << ',' << b;
                EXPECT_EQ(HLSTransform(c, 100, 57), RGBWord(255, 255, 255));
            }
    // -100 saturation leaves a grey of the colour's luminance.
    const ColorWord grey = HLSTransform(RGBWord(200, 40, 40), 0, -100);
    EXPECT_EQ(RedOf(grey), GreenOf(grey));
    EXPECT_EQ(GreenOf(grey), BlueOf(grey));
    EXPECT_EQ(RedOf(grey), int((RGBToHLS(RGBWord(200, 40, 40)) >> 8) & 0xFF));
    // A lighter highlight keeps its hue.
    const QColor lighter = HLSTransform(QColor(49, 106, 197), 70, -57);
    EXPECT_GT(lighter.lightness(), QColor(49, 106, 197).lightness());
    EXPECT_NEAR(lighter.hslHue(), QColor(49, 106, 197).hslHue(), 3);
}

TEST(DrawingTools, SelectorsPutThePainterBack) {
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(QPen(Qt::green));
    p.setBrush(QBrush(Qt::yellow));
    QFont font = p.font();
    font.setWeight(QFont::Normal);
    p.setFont(font);
    {
        CPenSelector pen(p, Qt::red);
        EXPECT_EQ(pen.Color(), QColor(Qt::red));
        pen.Color(Qt::blue);
        EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
        EXPECT_EQ(p.pen().width(), 1);
        CBrushSelector brush(p, QColor()); // the null brush
        EXPECT_EQ(p.brush().style(), Qt::NoBrush);
        EXPECT_FALSE(brush.Color().isValid());
        brush.Color(Qt::cyan);
        EXPECT_EQ(brush.Color(), QColor(Qt::cyan));
        CFontSelector bold(p, true);
        EXPECT_TRUE(bold.Replaced());
        EXPECT_EQ(p.font().weight(), QFont::Bold);
        CFontSelector alreadyBold(p, true);
        EXPECT_FALSE(alreadyBold.Replaced());
    }
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_EQ(p.brush().color(), QColor(Qt::yellow));
    EXPECT_EQ(p.font().weight(), QFont::Normal);
}

TEST(DrawingTools, BufferCopiesItsRectangleOnly) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        CBufferDC buffer(&p, QRect(10, 10, 10, 10));
        buffer->fillRect(QRect(0, 0, 30, 30), Qt::red); // outside parts are not copied
        // nothing reaches the target before the buffer ends
        EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    }
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::white));
}

TEST(DrawingTools, DockedBarTest) {
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(bar);
    auto* button = new QToolButton(bar);
    EXPECT_TRUE(IsDockedBar(button));
    EXPECT_FALSE(IsDockedBar(&window));
    EXPECT_FALSE(IsDockedBar(nullptr));
}

} // namespace
