/*
 * Draws a ruler over a text control and turns mouse drags on its markers into new indents and tab
 * stops. The ruler stores no format of its own: painting, hit testing and releasing each read the
 * caret paragraph's format and tabs afresh from the control. Positions are twips from the text's
 * left edge, and XForTwips and TwipsForX convert them to and from pixel columns with scroll and
 * zoom counted in. A press picks the marker, moves only shift a dotted guide, and the release
 * writes the result back.
 */
#include "platform/textctl/ruler_control.h"

#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>

namespace lark {
namespace {
constexpr int kSnapTwips = 1440 / 16; // an eighth of a centimetre, about
constexpr int kGrab = 5;

// Rounds to the nearest multiple of 90 twips: 134 gives 90 and 135 gives 180. Integer division
// cuts towards zero, so a position a little left of the text, such as -100, becomes 0.
int Snap(int twips) {
    return (twips + kSnapTwips / 2) / kSnapTwips * kSnapTwips;
}
// Repaints the ruler when the text it measures is painted at another zoom
// than the ruler was last drawn for.
class ZoomWatch : public QObject {
public:
    // As a child of the viewport it watches, the filter is destroyed along with it. The ruler may
    // go earlier, which the QPointer shows as null.
    ZoomWatch(QWidget* ruler, TextControl* control)
        : QObject(control->viewport()), m_ruler(ruler), m_control(control),
          m_zoom(control->Zoom()) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The new zoom is stored before the ruler is told, so one zoom change asks for one
        // repaint, however often the text is painted afterwards.
        if (event->type() == QEvent::Paint && m_ruler && m_control && m_control->Zoom() != m_zoom) {
            m_zoom = m_control->Zoom();
            m_ruler->update();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_ruler;
    QPointer<TextControl> m_control;
    int m_zoom;
};

} // namespace

RulerControl::RulerControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(kHeight);
    setMouseTracking(false);
}

void RulerControl::Attach(TextControl* control) {
    if (control_)
        disconnect(control_, nullptr, this, nullptr);
    control_ = control;
    if (!control)
        return;
    auto refresh = [this] { update(); };
    connect(control, &TextControl::caretMoved, this, refresh);
    connect(control, &TextControl::textChanged, this, refresh);
    connect(control->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    // A new zoom (from the zoom box, say) repaints the text without moving
    // the caret or the text: the ruler follows its next repaint.
    control->viewport()->installEventFilter(new ZoomWatch(this, control));
}

// The text's left edge is mapped from the scene, which brings in scrolling and zoom, then shifted
// from the control's coordinates to the ruler's. That shift needs both widgets to have the same
// parent. With no control, a pixel counts as 15 twips.
int RulerControl::XForTwips(int twips) const {
    if (!control_)
        return twips / 15;
    const QPointF origin(control_->document()->documentMargin(), 0);
    const int left = control_->mapFromScene(origin).x() + control_->x() - x();
    return left + qRound(TwipsToUnits(twips) * control_->Zoom() / 100.0);
}

// Measures from the column of twip 0, so scrolling drops out, then undoes the zoom: at 200
// percent, 30 pixels right of zero are 15 units.
int RulerControl::TwipsForX(int px) const {
    const int zero = XForTwips(0);
    const double zoom = control_ ? control_->Zoom() / 100.0 : 1.0;
    return qRound((px - zero) / zoom * kTwipsPerUnit);
}

// The first marker within kGrab pixels wins, in the order first line, left, right, tabs. First
// line answers only in the upper half and left only in the lower, so both can be grabbed when they
// share a column. tabIndex stays -1 unless a tab is hit.
RulerControl::Marker RulerControl::HitTest(const QPoint& p, int* tabIndex) const {
    *tabIndex = -1;
    if (!control_)
        return Marker::None;
    const ParagraphFormat f = control_->GetParagraphFormat();
    const int width = control_->document()->pageSize().width() * kTwipsPerUnit -
                      2 * control_->document()->documentMargin() * kTwipsPerUnit;
    const int top = height() / 2;
    if (p.y() < top && std::abs(p.x() - XForTwips(f.leftIndent + f.firstLineIndent)) <= kGrab)
        return Marker::FirstLine;
    if (p.y() >= top && std::abs(p.x() - XForTwips(f.leftIndent)) <= kGrab)
        return Marker::Left;
    if (std::abs(p.x() - XForTwips(width - f.rightIndent)) <= kGrab)
        return Marker::Right;
    const auto tabs = control_->TabStops();
    for (size_t i = 0; i < tabs.size(); ++i)
        if (std::abs(p.x() - XForTwips(tabs[i].position)) <= kGrab) {
            *tabIndex = int(i);
            return Marker::Tab;
        }
    return Marker::None;
}

void RulerControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!control_)
        return;
    const QTextDocument* doc = control_->document();
    const int width = qRound((doc->pageSize().width() - 2 * doc->documentMargin()) * kTwipsPerUnit);
    const QRect band(XForTwips(0), 4, XForTwips(width) - XForTwips(0), height() - 12);
    p.fillRect(band, Qt::white);
    p.setPen(palette().color(QPalette::WindowText));
    // a mark every quarter centimetre, a number every centimetre
    const double cm = 1440 / 2.54;
    QFont small = font();
    small.setPointSizeF(7);
    p.setFont(small);
    // q counts quarter centimetres of about 142 twips. q = 4 prints "1", q = 2 draws the longer
    // half-centimetre line, and odd values draw the short one.
    for (int q = 1; q * cm / 4 < width; ++q) {
        const int x = XForTwips(qRound(q * cm / 4));
        if (q % 4 == 0)
            p.drawText(QRect(x - 10, band.top(), 20, band.height()), Qt::AlignCenter,
                       QString::number(q / 4));
        else
            p.drawLine(x, band.center().y() - (q % 2 ? 1 : 3), x,
                       band.center().y() + (q % 2 ? 1 : 3));
    }
    const ParagraphFormat f = control_->GetParagraphFormat();
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    auto triangle = [&p](int x, int y, bool down) {
        QPainterPath path;
        path.moveTo(x - 4, y);
        path.lineTo(x + 4, y);
        path.lineTo(x, down ? y + 5 : y - 5);
        path.closeSubpath();
        p.drawPath(path);
    };
    triangle(XForTwips(f.leftIndent + f.firstLineIndent), 1, true);
    triangle(XForTwips(f.leftIndent), height() - 4, false);
    triangle(XForTwips(width - f.rightIndent), height() - 4, false);
    for (const TabStop& t : control_->TabStops()) {
        const int x = XForTwips(t.position);
        const int y = height() - 6;
        p.drawLine(x, y - 4, x, y);
        // The foot shows the alignment: to the right for 1 (left tab), to the left for 2 (right
        // tab), both ways for 3 (centred), and none for 4.
        if (t.alignment == 1 || t.alignment == 3)
            p.drawLine(x, y, x + 4, y);
        if (t.alignment == 2 || t.alignment == 3)
            p.drawLine(x - 4, y, x, y);
    }
    if (dragging_ != Marker::None) {
        p.setPen(Qt::DotLine);
        p.drawLine(dragX_, 0, dragX_, height());
    }
}

void RulerControl::mousePressEvent(QMouseEvent* event) {
    if (!control_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = HitTest(event->position().toPoint(), &dragTab_);
    dragX_ = event->position().toPoint().x();
    dragOff_ = false;
    if (dragging_ == Marker::None) {
        // a click on free space sets a left tab there
        const int pos = Snap(TwipsForX(dragX_));
        if (pos <= 0)
            return;
        auto tabs = control_->TabStops();
        if (int(tabs.size()) >= kMaxTabStops)
            return;
        // The new stop may go at the end of the list, because SetTabStops sorts by position.
        tabs.push_back({1, pos});
        control_->SetTabStops(tabs);
        update();
    }
}

void RulerControl::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ == Marker::None)
        return;
    dragX_ = event->position().toPoint().x();
    // More than 20 pixels above or below the ruler counts as dragged off. Only the release of a
    // tab acts on this, so moving back in time keeps the tab.
    dragOff_ = !rect().adjusted(0, -20, 0, 20).contains(event->position().toPoint());
    update();
}

void RulerControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!control_ || dragging_ == Marker::None)
        return;
    const Marker m = dragging_;
    dragging_ = Marker::None;
    const int pos = Snap(TwipsForX(event->position().toPoint().x()));
    ParagraphFormat f = control_->GetParagraphFormat();
    const QTextDocument* doc = control_->document();
    const int width = qRound((doc->pageSize().width() - 2 * doc->documentMargin()) * kTwipsPerUnit);
    switch (m) {
    case Marker::FirstLine:
        // The first line's indent is stored relative to the left indent: released at 360 with a
        // left indent of 720, it becomes -360, a hanging indent.
        f.firstLineIndent = std::clamp(pos, 0, width) - f.leftIndent;
        control_->SetParagraphFormat(f);
        break;
    case Marker::Left: {
        const int first = f.leftIndent + f.firstLineIndent;
        f.leftIndent = std::clamp(pos, 0, width - f.rightIndent - 1);
        f.firstLineIndent = first - f.leftIndent; // the first line stays where it was
        control_->SetParagraphFormat(f);
        break;
    }
    case Marker::Right:
        // The right indent counts from the right edge inwards, hence width minus the position.
        f.rightIndent = std::clamp(width - pos, 0, width - f.leftIndent - 1);
        control_->SetParagraphFormat(f);
        break;
    case Marker::Tab: {
        auto tabs = control_->TabStops();
        // The tab list is read again at release and may have changed during the drag, so the index
        // from the press is checked against it.
        if (dragTab_ >= 0 && dragTab_ < int(tabs.size())) {
            if (dragOff_ || pos <= 0)
                tabs.erase(tabs.begin() + dragTab_); // dragged off: removed
            else
                tabs[dragTab_].position = std::min(pos, width);
            control_->SetTabStops(tabs);
        }
        break;
    }
    case Marker::None:
        break;
    }
    update();
}

} // namespace lark
