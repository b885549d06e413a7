#pragma once
// The owner-drawn colour box of the formatting bar: fourteen fixed colours
// and, at index 14, the custom colour the user picked last.
#include <QColor>
#include <QComboBox>
#include <QRect>

#include <array>

class QPainter;

namespace lark {

class CColorBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kFixedColors = 14;
    static constexpr int kCustomIndex = 14;
    static constexpr int kNoIndex = 15;
    // Item state bits as the draw record carries them.
    static constexpr unsigned kStateSelected = 0x0001;
    static constexpr unsigned kStateFocus = 0x0010;

    explicit CColorBox(QWidget* parent = nullptr);

    static const std::array<QColor, kFixedColors>& ColorTable();

    // The index of the first fixed colour equal to `color`; 14 for the
    // custom colour; 15 for any other.
    int GetColorIndex(const QColor& color) const;
    QColor CustomColor() const { return m_custom; }
    void SetCustomColor(const QColor& color);
    // The colour an item stands for (fixed colour, or the custom colour).
    QColor ItemColor(int index) const;

    // Item size: width 10, height the item height.
    QSize MeasureItem() const { return {10, m_itemHeight}; }
    int ItemHeight() const { return m_itemHeight; }

    // Paints one item (index -1: none) into `rect`.
    void DrawItem(QPainter* painter, const QRect& rect, int index, unsigned state) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_itemHeight = 18;
    QColor m_custom{Qt::white};
};

} // namespace lark
