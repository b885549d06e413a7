/*
 * Shifts colours in lightness and saturation, and supplies helpers that borrow a painter and put
 * it back in order. HLSTransform unpacks a colour with RGBToHLS, moves two of its bytes and
 * returns through HLSToRGB. CBufferDC collects drawing in a pixmap and copies it to the target
 * when destroyed. The pen, brush and font selectors save the painter's setting when built and
 * restore it when destroyed, so the painter must outlive them and nested ones must end in reverse
 * order.
 */
#include "controls/draw_tools.h"

#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QToolBar>
#include <algorithm>

namespace lark {

// The arithmetic runs in double precision: in single precision the
// luminance of a colour moved to the top comes out a hair below 1 for many
// colours, so "luminance +100" would give 254 in one channel instead of
// white (see also HLSToRGB).
quint32 RGBToHLS(ColorWord rgb) {
    const double r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double sum = max + min;
    const double delta = max - min;
    const double l = sum / 510.0;
    double h = 0.0, s = 0.0;
    // A grey has no spread between its channels: hue and saturation stay 0, and the divisions by
    // delta are avoided.
    if (max != min) {
        s = l <= 0.5 ? delta / sum : delta / (510.0 - sum);
        const double rc = (max - r) / delta;
        const double gc = (max - g) / delta;
        const double bc = (max - b) / delta;
        // Each test overrides the one before: with two equal maxima the
        // later channel decides.
        if (r == max)
            h = (6.0 + bc - gc) * 60.0;
        if (g == max)
            h = (2.0 + rc - bc) * 60.0;
        if (b == max)
            h = (4.0 + gc - rc) * 60.0;
        if (h > 360.0)
            h -= 360.0;
    }
    return HLSWord(int(h * 255.0 / 360.0), int(l * 255.0), int(s * 255.0));
}

namespace {
// Gives one channel's value for a hue: it rises from m1 to m2 over the first 60 degrees, holds
// until 180, falls until 240 and then stays at m1. The callers shift the hue by at most 120
// degrees, so a single wrap is enough.
double channel(double m1, double m2, double h) {
    if (h > 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    if (h < 60.0)
        return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0)
        return m2;
    if (h < 240.0)
        return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}
} // namespace

ColorWord HLSToRGB(quint32 hls) {
    const int hueByte = int(hls & 0xFF);
    const int lumByte = int((hls >> 8) & 0xFF);
    const int satByte = int((hls >> 16) & 0xFF);
    const double h = hueByte * 360.0 / 255.0;
    const double l = lumByte / 255.0;
    const double s = satByte / 255.0;
    if (s == 0.0)
        return RGBWord(lumByte, lumByte, lumByte);
    // l + s - l * s written as l + s * (1 - l): the same value, but exact at
    // full luminance, where the other form can land a hair below 1 and turn
    // white into 254.
    const double m2 = l <= 0.5 ? l * s + l : l + s * (1.0 - l);
    const double m1 = 2.0 * l - m2;
    return RGBWord(int(channel(m1, m2, h + 120.0) * 255.0), int(channel(m1, m2, h) * 255.0),
                   int(channel(m1, m2, h - 120.0) * 255.0));
}

namespace {
// Moves a byte part of the way to 255 for a positive percentage, or to 0 for a negative one: 100
// becomes 177 at +50 and 50 at -50. Percentages from -100 to 100 keep the result within a byte.
int movePercent(int value, int percent) {
    if (percent > 0)
        return value + (255 - value) * percent / 100;
    if (percent < 0)
        return value * (percent + 100) / 100;
    return value;
}
} // namespace

// The conversions cut off fractions, so even two zero percentages may alter a colour: (1, 0, 0)
// comes back black. A grey has hue 0, so raising its saturation tints it red.
ColorWord HLSTransform(ColorWord rgb, int luminancePercent, int saturationPercent) {
    const quint32 hls = RGBToHLS(rgb);
    const int hue = int(hls & 0xFF);
    const int l = movePercent(int((hls >> 8) & 0xFF), luminancePercent);
    const int s = movePercent(int((hls >> 16) & 0xFF), saturationPercent);
    return HLSToRGB(HLSWord(hue, l, s));
}

QColor HLSTransform(const QColor& colour, int luminancePercent, int saturationPercent) {
    return ToQColor(HLSTransform(FromQColor(colour), luminancePercent, saturationPercent));
}

QColor GetSysColor(int index) {
    // The palette is fetched at each call, so a changed application palette takes effect at the
    // next painting.
    const QPalette p = QApplication::palette();
    switch (index) {
    case COLOR_WINDOW:
        return p.color(QPalette::Base);
    case COLOR_MENUTEXT:
    case COLOR_BTNTEXT:
        return p.color(QPalette::ButtonText);
    case COLOR_HIGHLIGHT:
        return p.color(QPalette::Highlight);
    case COLOR_BTNFACE:
        return p.color(QPalette::Button);
    case COLOR_BTNSHADOW:
        return p.color(QPalette::Mid);
    case COLOR_GRAYTEXT:
        return p.color(QPalette::Disabled, QPalette::Text);
    case COLOR_3DHILIGHT:
        return p.color(QPalette::Light);
    case COLOR_3DDKSHADOW:
        return p.color(QPalette::Shadow);
    case COLOR_3DLIGHT:
        return p.color(QPalette::Midlight);
    default:
        return QColor(Qt::black);
    }
}

// ---- double-buffered painting ----------------------------------------------------------------

CBufferDC::CBufferDC(QPainter* target, const QRect& rect) : m_target(target), m_rect(rect) {
    // An empty rectangle stands for the whole target device.
    if (m_rect.isEmpty() && target && target->device())
        m_rect = QRect(0, 0, target->device()->width(), target->device()->height());
    // The picture reaches from the origin to the rectangle's far corner, so
    // drawing keeps the target's coordinates.
    m_bitmap = QPixmap(std::max(1, m_rect.right() + 1), std::max(1, m_rect.bottom() + 1));
    m_bitmap.fill(Qt::transparent);
    m_painter.begin(&m_bitmap);
    // Font, pen and brush are carried over; other painter settings, such as a transformation, are
    // not.
    if (target) {
        m_painter.setFont(target->font());
        m_painter.setPen(target->pen());
        m_painter.setBrush(target->brush());
    }
}

CBufferDC::~CBufferDC() {
    // Painting on the pixmap has to end before it is drawn elsewhere. Pixels left transparent do
    // not disturb what the target already shows.
    m_painter.end();
    if (m_target && m_target->isActive())
        m_target->drawPixmap(m_rect.topLeft(), m_bitmap, m_rect);
}

// ---- selectors ---------------------------------------------------------------------------------

CPenSelector::CPenSelector(QPainter& painter, const QColor& colour)
    : m_painter(painter), m_old(painter.pen()) {
    Color(colour);
}

CPenSelector::~CPenSelector() {
    m_painter.setPen(m_old);
}

void CPenSelector::Color(const QColor& colour) {
    m_painter.setPen(QPen(colour, 1, Qt::SolidLine));
}

QColor CPenSelector::Color() const {
    return m_painter.pen().color();
}

CBrushSelector::CBrushSelector(QPainter& painter, const QColor& colour)
    : m_painter(painter), m_old(painter.brush()) {
    Color(colour);
}

CBrushSelector::~CBrushSelector() {
    m_painter.setBrush(m_old);
}

void CBrushSelector::Color(const QColor& colour) {
    // An invalid colour stands for no filling, and the getter below reports no filling as an
    // invalid colour, so a value read can be set again.
    m_painter.setBrush(colour.isValid() ? QBrush(colour) : QBrush(Qt::NoBrush));
}

QColor CBrushSelector::Color() const {
    const QBrush b = m_painter.brush();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

CFontSelector::CFontSelector(QPainter& painter, bool bold)
    : m_painter(painter), m_old(painter.font()) {
    // Only the exact weight Bold counts as bold. A demi-bold font is left alone when bold is false
    // and replaced when it is true.
    const bool isBold = m_old.weight() == QFont::Bold;
    if (bold != isBold) {
        QFont f = m_old;
        f.setWeight(bold ? QFont::Bold : QFont::Normal);
        m_painter.setFont(f);
        m_replaced = true;
    }
}

CFontSelector::~CFontSelector() {
    if (m_replaced)
        m_painter.setFont(m_old);
}

// True when the window sits directly in a toolbar that is not floating and whose own parent is a
// main window. A null window or one without a parent gives false.
bool IsDockedBar(const QWidget* window) {
    const auto* bar = qobject_cast<const QToolBar*>(window ? window->parentWidget() : nullptr);
    return bar && !bar->isFloating() && qobject_cast<const QMainWindow*>(bar->parentWidget());
}

} // namespace lark
