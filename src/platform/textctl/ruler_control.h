#pragma once
// The ruler above a text control: shows and sets the caret paragraph's
// indents and tab stops.
#include <QPointer>
#include <QWidget>

namespace lark {

class TextControl;

class RulerControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    explicit RulerControl(QWidget* parent = nullptr);
    void Attach(TextControl* control);

    // Pixel column of a position in twips from the text's left edge, and back.
    int XForTwips(int twips) const;
    int TwipsForX(int x) const;

    enum class Marker { None, FirstLine, Left, Right, Tab };

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {400, kHeight}; }

private:
    Marker HitTest(const QPoint& p, int* tabIndex) const;
    QPointer<TextControl> control_;
    Marker dragging_ = Marker::None;
    int dragTab_ = -1;
    int dragX_ = 0;
    bool dragOff_ = false;
};

} // namespace lark
