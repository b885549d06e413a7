#pragma once
// A control that scrolls lines of text upwards, like film credits. A line's
// last character picks its style: TAB a main heading, LF a heading, CR a
// sub-heading, '^' a picture (the line names it); any other character makes
// a normal line. The style character itself is drawn as a blank.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>

namespace lark {

class CCreditStatic : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerId = 150;
    enum Color { BackgroundColor = 0, Style1Color, Style2Color, Style3Color, NormalColor };
    enum Style { Style1 = 0, Style2, Style3, Normal };
    enum Escape { EscStyle1 = 0, EscStyle2, EscStyle3, EscPicture };
    // Gradient modes of the background: 0 none (solid colour), 1 dark at the
    // top, 2 dark at the bottom, 3 dark at both edges, 4 dark in the middle.
    enum Gradient { NoGradient = 0, TopDark, BottomDark, EdgesDark, MiddleDark };

    explicit CCreditStatic(QWidget* parent = nullptr);
    ~CCreditStatic() override;

    // Splits text at every separator into the lines; scrolling restarts at
    // the first line.
    void SetLines(const QString& text, QChar separator);
    // The same from the string table; nothing when the string is missing.
    bool SetLines(int stringId, QChar separator);
    QStringList Lines() const { return m_lines; }

    void SetColor(int index, const QColor& colour);
    QColor GetColor(int index) const;
    void SetTextHeight(int index, int height);
    int TextHeight(int index) const;
    void SetEscape(int index, QChar character);
    QChar EscapeChar(int index) const;
    // Milliseconds per step of speed `index`; 0 keeps the stored value and
    // only selects the index.
    void SetSpeed(int index, int milliseconds = 0);
    int Speed() const;
    int SpeedIndex() const { return m_nSpeed; }
    void SetGradient(int mode);
    int GradientMode() const { return m_nGradient; }
    void SetUseBackgroundBitmap(bool on);
    bool LoadBackgroundBitmap(const QString& name);

    // False when there are no lines.
    bool StartScroll();
    void StopScroll();
    bool IsScrolling() const { return m_timer.isActive(); }

    // One step of the scroll timer.
    void Step();
    int CurrentLine() const { return m_nCurrentLine; }
    int PixelCounter() const { return m_nPixel; }
    // The picture as the control shows it (background and text).
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        QString text;
        int style = Normal;
        QPixmap picture;
        int height = 0;
    };
    Line Prepare(int index) const;
    QFont FontOf(int style) const;
    void DrawBackground(QPainter& painter, const QRect& rect) const;
    void DrawLine(QPainter& painter, const Line& line, int top) const;

    std::array<QColor, 5> m_colors;
    std::array<int, 4> m_heights{20, 19, 17, 15};
    std::array<QChar, 4> m_escapes;
    std::array<int, 4> m_speeds{70, 40, 10, 1};
    int m_nSpeed = 0;
    QStringList m_lines;
    int m_nCurrentLine = 0;
    int m_nPixel = 0; // pixels of the current line scrolled in so far
    int m_nGradient = NoGradient;
    bool m_bUseBitmap = false;
    QPixmap m_bitmap;
    QImage m_textLayer; // the scrolled text, over a transparent ground
    Line m_current;
    QTimer m_timer;
};

} // namespace lark
