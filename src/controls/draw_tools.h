#pragma once
// The drawing kit of the XP look: colour arithmetic in hue, luminance and
// saturation, a double-buffered painter, scoped pen, brush and font
// selectors, and a docked-bar test.
//
// Colours are 32-bit colour words with red in the low byte, green in the
// second and blue in the third byte. A packed HLS word holds the hue in bits
// 0-7 (0-255 for 0-360 degrees), the luminance in bits 8-15 and the
// saturation in bits 16-23.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QtGlobal>

class QWidget;

namespace lark {

using ColorWord = quint32;

constexpr ColorWord RGBWord(int r, int g, int b) {
    return ColorWord(r & 0xFF) | (ColorWord(g & 0xFF) << 8) | (ColorWord(b & 0xFF) << 16);
}
constexpr int RedOf(ColorWord c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(ColorWord c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorWord c) {
    return int((c >> 16) & 0xFF);
}
inline QColor ToQColor(ColorWord c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline ColorWord FromQColor(const QColor& c) {
    return RGBWord(c.red(), c.green(), c.blue());
}

constexpr quint32 HLSWord(int hue, int luminance, int saturation) {
    return quint32(hue & 0xFF) | (quint32(luminance & 0xFF) << 8) |
           (quint32(saturation & 0xFF) << 16);
}

ColorWord HLSToRGB(quint32 hls);
quint32 RGBToHLS(ColorWord rgb);
// Moves luminance and saturation by signed percentages (-100..100): +100
// luminance gives white, -100 black.
ColorWord HLSTransform(ColorWord rgb, int luminancePercent, int saturationPercent);
QColor HLSTransform(const QColor& colour, int luminancePercent, int saturationPercent);

// The system colours the drawing reads at the moment of drawing.
enum SysColor {
    COLOR_WINDOW = 5,
    COLOR_MENUTEXT = 7,
    COLOR_HIGHLIGHT = 13,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_3DHILIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
// A system colour from the application's palette; black for an unknown index.
QColor GetSysColor(int index);

// Paints into an off-screen picture with the target's coordinates; the
// destructor copies the rectangle back to the target painter. An empty
// rectangle means the target's whole device.
class CBufferDC {
public:
    CBufferDC(QPainter* target, const QRect& rect);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    QPainter* operator->() { return &m_painter; }
    QPainter& Painter() { return m_painter; }
    QRect Rect() const { return m_rect; }

private:
    QPainter* m_target;
    QRect m_rect;
    QPixmap m_bitmap;
    QPainter m_painter;
};

// A solid pen of width 1 in a colour, put back as it was on destruction.
class CPenSelector {
public:
    CPenSelector(QPainter& painter, const QColor& colour);
    ~CPenSelector();
    void Color(const QColor& colour);
    QColor Color() const;

private:
    QPainter& m_painter;
    QPen m_old;
};

// A solid brush, or no brush for an invalid colour (the null brush).
class CBrushSelector {
public:
    CBrushSelector(QPainter& painter, const QColor& colour);
    ~CBrushSelector();
    void Color(const QColor& colour);
    QColor Color() const; // invalid for the null brush

private:
    QPainter& m_painter;
    QBrush m_old;
};

// Makes the painter's font bold (weight 700) or normal (400) when it is not.
class CFontSelector {
public:
    CFontSelector(QPainter& painter, bool bold);
    ~CFontSelector();
    bool Replaced() const { return m_replaced; }

private:
    QPainter& m_painter;
    QFont m_old;
    bool m_replaced = false;
};

// Whether the window is a toolbar docked in its main window (not floating).
bool IsDockedBar(const QWidget* window);

} // namespace lark
