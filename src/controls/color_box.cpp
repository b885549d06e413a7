/*
 * Paints a combo box whose items have no text, so an item's row number alone decides its colour.
 * The popup list reaches DrawItem through the delegate, the closed field through paintEvent, and
 * both therefore look alike. DrawItem asks ItemColor for the colour of a row, and GetColorIndex
 * goes the other way from colour to row. The custom colour is the one changeable entry and is read
 * afresh at each paint.
 */
#include "controls/color_box.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace lark {

namespace {

// Draws the popup's rows by translating Qt's style flags into the box's own state bits and handing
// the work to DrawItem. It is a child of the box, so its plain back pointer lasts as long as it is
// needed.
class ColorItemDelegate : public QStyledItemDelegate {
public:
    explicit ColorItemDelegate(CColorBox* box) : QStyledItemDelegate(box), m_box(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        unsigned state = 0;
        if (option.state & QStyle::State_Selected)
            state |= CColorBox::kStateSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= CColorBox::kStateFocus;
        m_box->DrawItem(painter, option.rect, index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return m_box->MeasureItem();
    }

private:
    CColorBox* m_box;
};

const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);

} // namespace

CColorBox::CColorBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("105"));
    // The bound is inclusive: rows 0 to 13 are the fixed colours and row 14 the custom one. The
    // empty items exist to give the list its rows.
    for (int i = 0; i <= kCustomIndex; ++i)
        addItem(QString());
    setItemDelegate(new ColorItemDelegate(this));
}

const std::array<QColor, CColorBox::kFixedColors>& CColorBox::ColorTable() {
    static const std::array<QColor, kFixedColors> table = {
        QColor(0, 0, 0),     QColor(255, 255, 255), QColor(128, 0, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),   QColor(128, 0, 128),   QColor(0, 128, 128), QColor(192, 192, 192),
        QColor(255, 0, 0),   QColor(0, 255, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
        QColor(255, 0, 255), QColor(0, 255, 255)};
    return table;
}

// Compares through rgb(), which leaves transparency out. The fixed table is searched first, so a
// custom colour that equals a fixed one reports the fixed row: white gives 1, even when the custom
// colour is white too.
int CColorBox::GetColorIndex(const QColor& color) const {
    const QRgb rgb = color.rgb();
    const auto& table = ColorTable();
    for (int i = 0; i < kFixedColors; ++i)
        if (table[size_t(i)].rgb() == rgb)
            return i;
    if (m_custom.rgb() == rgb)
        return kCustomIndex;
    return kNoIndex;
}

void CColorBox::SetCustomColor(const QColor& color) {
    m_custom = color;
    update();
}

// An index outside the fixed range gives the custom colour, including -1 and kNoIndex. DrawItem
// therefore has to deal with -1 before it calls this.
QColor CColorBox::ItemColor(int index) const {
    if (index >= 0 && index < kFixedColors)
        return ColorTable()[size_t(index)];
    return m_custom;
}

void CColorBox::DrawItem(QPainter* painter, const QRect& r, int index, unsigned state) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Window rectangles exclude their right and bottom edge; QRect's right()
    // and bottom() are the last pixel inside, so "right" here is r.right() + 1.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    if (index == -1) {
        painter->fillRect(r, Qt::white);
        if (state & kStateFocus) {
            painter->setPen(QPen(Qt::black, 1));
            painter->setBrush(Qt::NoBrush);
            // A stroked QRect covers one pixel more than its size: this outline
            // runs along the second and the last-but-one pixel.
            painter->drawRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 3, bottom - 3)));
        }
        painter->restore();
        return;
    }
    const QColor color = ItemColor(index);
    // Focus alone counts as selected, so the closed field takes the flat look when paintEvent
    // passes just the focus bit.
    const bool selected = (state & (kStateSelected | kStateFocus)) != 0;
    if (selected) {
        painter->setPen(QPen(kGrey, 1));
        painter->setBrush(color);
        painter->drawRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)));
    } else {
        painter->fillRect(r, kGrey);
        // Sunken frame: grey and black along the left and top, white along the
        // bottom and right.
        painter->setPen(QPen(kDarkGrey, 1));
        painter->drawLine(left + 2, bottom - 3, left + 2, top + 2);
        painter->drawLine(left + 2, top + 2, right - 3, top + 2);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(left + 3, bottom - 4, left + 3, top + 3);
        painter->drawLine(left + 3, top + 3, right - 4, top + 3);
        painter->setPen(QPen(Qt::white, 1));
        painter->drawLine(left + 3, bottom - 3, right - 3, bottom - 3);
        painter->drawLine(right - 3, bottom - 3, right - 3, top + 2);
        painter->fillRect(QRect(QPoint(left + 4, top + 3), QPoint(right - 5, bottom - 4)), color);
    }
    if (index == kCustomIndex) {
        // Three dots mark the custom item. They use the inverted colour to stand out from the
        // fill: on white they are black.
        const QColor inverse(255 - color.red(), 255 - color.green(), 255 - color.blue());
        const int midY = (top + bottom) / 2;
        // The dots are 2 pixels wide and 4 apart, 10 pixels in all, so starting 5 before the
        // middle centres them. For a selected item from 0 to 40 they start at 15, 19 and 23;
        // unselected, they sit one pixel further right.
        const int startX = (left + right) / 2 - (selected ? 5 : 4);
        for (int i = 0; i < 3; ++i)
            painter->fillRect(QRect(startX + i * 4, midY, 2, 2), inverse);
    }
    painter->restore();
}

void CColorBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The style draws the frame and the arrow first; the item then covers just the edit field, so
    // the arrow stays visible. With no current row the index is -1 and DrawItem leaves the field
    // white.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    DrawItem(&painter, field, currentIndex(), hasFocus() ? kStateFocus : 0);
}

} // namespace lark
