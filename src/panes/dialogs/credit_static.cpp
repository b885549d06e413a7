/*
 * Scrolls lines of text and pictures upwards, one pixel row for each tick of m_timer. Step()
 * builds the next frame in m_textLayer from the previous one and asks for a repaint; paintEvent()
 * then lays that frame over the background through Picture(). A null or wrongly sized m_textLayer
 * tells Step() to begin the current line again on an empty frame, so StartScroll(), StopScroll(),
 * SetLines() and a resize just drop the layer. Lines have to be set before StartScroll(), which
 * otherwise refuses.
 */
#include "panes/dialogs/credit_static.h"

#include "platform/res_string.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace lark {

CCreditStatic::CCreditStatic(QWidget* parent) : QWidget(parent) {
    // Background, then the text colours of the three styles and of normal
    // lines: greys on a near-black ground.
    m_colors = {QColor(0x14, 0x14, 0x14), QColor(0x19, 0x19, 0x19), QColor(0x5A, 0x5A, 0x5A),
                QColor(0x78, 0x78, 0x78), QColor(0x1E, 0x1E, 0x1E)};
    // In the order of Escape, whose first three values equal Style1 to Style3, because Prepare()
    // uses a style number as the index here.
    m_escapes = {QChar('\t'), QChar('\n'), QChar('\r'), QChar('^')};
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setObjectName(QString::number(kTimerId));
    connect(&m_timer, &QTimer::timeout, this, &CCreditStatic::Step);
}

CCreditStatic::~CCreditStatic() {
    m_timer.stop();
    m_lines.clear();
}

// The timer is left alone, so a running scroll goes on with the new text. Empty parts are kept as
// blank lines: "a;b;" split at ';' gives three lines.
void CCreditStatic::SetLines(const QString& text, QChar separator) {
    m_lines = text.split(separator);
    m_nCurrentLine = 0;
    m_nPixel = 0;
    m_current = Line{};
    m_textLayer = QImage();
}

bool CCreditStatic::SetLines(int stringId, QChar separator) {
    const QString text = ResString(stringId);
    if (text.isEmpty())
        return false;
    SetLines(text, separator);
    return true;
}

void CCreditStatic::SetColor(int index, const QColor& colour) {
    if (index >= 0 && index < int(m_colors.size()))
        m_colors[size_t(index)] = colour;
    update();
}

QColor CCreditStatic::GetColor(int index) const {
    return index >= 0 && index < int(m_colors.size()) ? m_colors[size_t(index)] : QColor();
}

void CCreditStatic::SetTextHeight(int index, int height) {
    if (index >= 0 && index < int(m_heights.size()) && height > 0)
        m_heights[size_t(index)] = height;
}

int CCreditStatic::TextHeight(int index) const {
    return index >= 0 && index < int(m_heights.size()) ? m_heights[size_t(index)] : 0;
}

void CCreditStatic::SetEscape(int index, QChar character) {
    if (index >= 0 && index < int(m_escapes.size()))
        m_escapes[size_t(index)] = character;
}

QChar CCreditStatic::EscapeChar(int index) const {
    return index >= 0 && index < int(m_escapes.size()) ? m_escapes[size_t(index)] : QChar();
}

void CCreditStatic::SetSpeed(int index, int milliseconds) {
    if (index < 0 || index >= int(m_speeds.size()))
        return;
    // SetSpeed(2) selects the stored 10 ms, SetSpeed(2, 25) stores 25 ms first. A bad index has
    // returned before this, so m_nSpeed stays a valid index for Speed().
    if (milliseconds > 0)
        m_speeds[size_t(index)] = milliseconds;
    m_nSpeed = index;
    if (m_timer.isActive())
        m_timer.start(Speed());
}

int CCreditStatic::Speed() const {
    return m_speeds[size_t(m_nSpeed)];
}

void CCreditStatic::SetGradient(int mode) {
    m_nGradient = std::clamp(mode, 0, 4);
    update();
}

void CCreditStatic::SetUseBackgroundBitmap(bool on) {
    m_bUseBitmap = on;
    update();
}

bool CCreditStatic::LoadBackgroundBitmap(const QString& name) {
    QPixmap p(name);
    if (p.isNull())
        return false;
    m_bitmap = p;
    update();
    return true;
}

bool CCreditStatic::StartScroll() {
    if (m_lines.isEmpty())
        return false;
    // m_nCurrentLine is kept, so scrolling resumes with the line it stopped at, from that line's
    // first row.
    m_textLayer = QImage();
    m_timer.start(Speed());
    return true;
}

void CCreditStatic::StopScroll() {
    m_timer.stop();
    m_textLayer = QImage();
}

QFont CCreditStatic::FontOf(int style) const {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(m_heights[size_t(std::clamp(style, 0, 3))]);
    f.setWeight(style == Normal ? QFont::Thin : QFont::Bold);
    return f;
}

CCreditStatic::Line CCreditStatic::Prepare(int index) const {
    Line line;
    if (index < 0 || index >= m_lines.size())
        return line;
    line.text = m_lines[index];
    const QChar last = line.text.isEmpty() ? QChar() : line.text.back();
    // A line "logo.png^" loads logo.png. When that fails, the name stays in text and is drawn as a
    // normal line.
    if (!line.text.isEmpty() && last == m_escapes[EscPicture]) {
        line.text.chop(1);
        line.picture = QPixmap(line.text);
        line.style = Normal;
        line.height =
            line.picture.isNull() ? QFontMetrics(FontOf(Normal)).height() : line.picture.height();
        if (!line.picture.isNull())
            line.text.clear();
        return line;
    }
    line.style = Normal;
    for (int s = Style1; s <= Style3; ++s)
        if (!line.text.isEmpty() && last == m_escapes[size_t(s)]) {
            line.style = s;
            line.text.back() = QLatin1Char(' ');
            break;
        }
    line.height = std::max(1, QFontMetrics(FontOf(line.style)).height());
    return line;
}

void CCreditStatic::DrawLine(QPainter& painter, const Line& line, int top) const {
    if (!line.picture.isNull()) {
        painter.drawPixmap((width() - line.picture.width()) / 2, top, line.picture);
        return;
    }
    painter.setFont(FontOf(line.style));
    const QColor colour =
        line.style == Normal ? m_colors[NormalColor] : m_colors[size_t(Style1Color + line.style)];
    painter.setPen(colour);
    painter.drawText(QRect(0, top, width(), line.height), Qt::AlignHCenter | Qt::AlignTop,
                     line.text);
}

void CCreditStatic::Step() {
    if (m_lines.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // A null layer has size 0 x 0 and so also lands here, as the widget is known to have an area.
    if (m_textLayer.size() != size()) {
        m_textLayer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_textLayer.fill(Qt::transparent);
        m_current = Prepare(m_nCurrentLine);
        m_nPixel = 0;
    }
    if (m_nPixel >= m_current.height) {
        // The line has scrolled in completely: the next one, from the top
        // again after the last.
        m_nCurrentLine = (m_nCurrentLine + 1) % int(m_lines.size());
        m_current = Prepare(m_nCurrentLine);
        m_nPixel = 0;
    }
    // Everything moves up one pixel; the current line shows one more row.
    QImage moved(size(), QImage::Format_ARGB32_Premultiplied);
    moved.fill(Qt::transparent);
    {
        QPainter p(&moved);
        p.drawImage(0, -1, m_textLayer);
        ++m_nPixel;
        const int top = height() - m_nPixel;
        // The rows of the current line are wiped and drawn again; drawn over their old copy, the
        // soft edges of the letters would grow heavier with each step.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(0, top, width(), m_nPixel), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // In a widget 100 pixels high with m_nPixel 3, top is 97: the first three rows of the line
        // show and the rest falls below the edge.
        p.setClipRect(QRect(0, top, width(), m_nPixel));
        DrawLine(p, m_current, top);
    }
    m_textLayer = moved;
    update();
}

void CCreditStatic::DrawBackground(QPainter& painter, const QRect& rect) const {
    if (m_bUseBitmap && !m_bitmap.isNull()) {
        painter.drawTiledPixmap(rect, m_bitmap);
        return;
    }
    const QColor bg = m_colors[BackgroundColor];
    if (m_nGradient == NoGradient) {
        painter.fillRect(rect, bg);
        return;
    }
    const QColor dark = bg.darker(300);
    QLinearGradient ramp(0, 0, 0, height());
    switch (m_nGradient) {
    case TopDark:
        ramp.setColorAt(0, dark);
        ramp.setColorAt(1, bg);
        break;
    case BottomDark:
        ramp.setColorAt(0, bg);
        ramp.setColorAt(1, dark);
        break;
    case EdgesDark:
        ramp.setColorAt(0, dark);
        ramp.setColorAt(0.5, bg);
        ramp.setColorAt(1, dark);
        break;
    // MiddleDark: SetGradient() limits the mode to 0 to 4, and mode 0 has returned above.
    default:
        ramp.setColorAt(0, bg);
        ramp.setColorAt(0.5, dark);
        ramp.setColorAt(1, bg);
        break;
    }
    painter.fillRect(rect, ramp);
}

QImage CCreditStatic::Picture() const {
    // A widget without area would give a null image, on which no painter can work, so 1 x 1 is the
    // least.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    DrawBackground(p, image.rect());
    if (!m_textLayer.isNull())
        p.drawImage(0, 0, m_textLayer);
    return image;
}

void CCreditStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture());
}

void CCreditStatic::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_textLayer = QImage();
}

} // namespace lark
