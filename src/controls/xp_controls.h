#pragma once
// Controls with the flat XP look: a combo box with hover tracking and
// optional completion, a status bar whose panes are framed in the shadow
// colour, a toolbar that paints its own buttons and hosts child controls in
// slots of its own (the main window's toolbars), a glyph button drawn inside
// its owner, and a hover tracker.
#include <QColor>
#include <QComboBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <functional>

class QLabel;
class QPainter;
class QToolButton;

namespace lark {

// Whether the system draws the control itself: XP and Server 2003 (major
// version 5, minor 1 or more) have the look already. Never on this platform.
bool SystemDrawsXPLook(int major, int minor);

class CFlatBoxXP : public QComboBox {
public:
    enum DrawState { Flat = 1, Raised = 2, Pressed = 3 };
    explicit CFlatBoxXP(QWidget* parent = nullptr);

    // Completion of typed text from the list; the box must be editable.
    void SetAutoComplete(bool on);
    bool AutoComplete() const { return m_bAutoComp; }
    // The state last drawn (1 flat, 2 raised, 3 pressed).
    int State() const { return m_nState; }
    bool IsRaised() const { return m_bRaised; }
    void DrawCombo(int state);
    // Paints the frame and the button of a state onto painter.
    void DrawCombo(QPainter& painter, int state) const;
    // The ten colours: 3-D highlight, 3-D shadow, face, window, window
    // border, outer frame, highlight, hot border, hot fill, pressed fill.
    const std::array<QColor, 10>& Colors() const { return m_colors; }
    // One step of the hover timer (timer 1, 10 ms).
    void TimerStep();

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReadColors();
    void OnEditUpdate(const QString& text);

    int m_nButtonWidth = 16;
    bool m_bLBtnDown = false;
    bool m_bRaised = false;
    bool m_bHasFocus = false;
    bool m_bAutoComp = false;
    bool m_bSystemDraws = false;
    int m_nState = Flat;
    int m_nLastLength = 0;   // the edit's text length before the change
    int m_nLastSelected = 0; // and the length of its selection then
    std::array<QColor, 10> m_colors;
    QTimer m_hoverTimer;
};

class CStatusBarXP : public QStatusBar {
public:
    explicit CStatusBarXP(QWidget* parent = nullptr);
    // One borderless pane per indicator text; minimum height 20.
    bool SetIndicators(const QStringList& indicators);
    QList<QLabel*> Panes() const { return m_panes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QLabel*> m_panes;
};

// A toolbar that paints its own buttons: hot, checked and pressed fills in
// shades of the highlight colour, a drop-down button's arrow and divider,
// and separators as thin lines in a shade of the face colour.
class CToolBarXP : public QToolBar {
    Q_OBJECT
public:
    explicit CToolBarXP(const QString& title, QWidget* parent = nullptr);
    // The two colours the painting is derived from: H (highlight) and F
    // (button face). Invalid colours take the palette's.
    void SetColors(const QColor& highlight, const QColor& face);
    QColor Highlight() const;
    QColor Face() const;
    // Makes `action`'s button a drop-down button: a click on its arrow
    // part (the right 13 pixels) opens `menu` below it and emits dropDown;
    // a click on the rest runs the action.
    void SetDropDown(QAction* action, QMenu* menu);
    // The fill a button shows for a state (invalid: none).
    QColor FillFor(bool hot, bool checked, bool pressed) const;
    // The bar's buttons; false when there are none. Borders 1, 3, 6, 4.
    bool LoadToolBar(const QList<QAction*>& actions);
    // A slot that hosts child (its width kept) at position; a negative
    // position or one beyond the count appends it.
    bool InsertControl(int position, QWidget* child);
    // Fills the whole bar with its lightened face colour.
    bool EraseBackground(QPainter& painter) const;
    // Whether the bar lays out vertically (slots and their controls hidden).
    void SetVerticalLayout(bool vertical);
    QList<QAction*> ControlSlots() const;

signals:
    void dropDown(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    void PaintButton(QToolButton* button);
    void PaintSeparator(QWidget* separator);
    void Adopt(QWidget* child);

    QList<QPointer<QAction>> m_slots;
    QColor m_highlight;
    QColor m_face;
};

// A button drawn inside its owner: arrows, an up/down pair, an ellipsis or
// a cross, in the classic or the XP look.
class CGlyphButtonXP {
public:
    enum Flags : quint32 {
        KindMask = 0xFF,
        UpArrow = 1,
        DownArrow = 2,
        Pair = 5,
        Ellipsis = 7,
        Cross = 8,
        Disabled = 0x0100,
        Framed = 0x0200,
        NonClient = 0x0400,
        XPLook = 0x0800,
        Pressed = 0x1000,
        LowerPressed = 0x2000,
        Hot = 0x4000,
        NoBorderUnlessHot = 0x8000,
    };
    CGlyphButtonXP(quint32 flags, const QRect& rect) : m_flags(flags), m_rect(rect) {}
    virtual ~CGlyphButtonXP() = default;
    // flags 0 draws with the stored flags.
    virtual void Draw(QPainter& painter, quint32 flags = 0) const;
    static void DrawArrow(QPainter& painter, int x, int y, int size, bool downward);
    bool HitTest(const QPoint& point) const { return m_rect.contains(point); }
    quint32 Flags() const { return m_flags; }
    void SetFlags(quint32 flags) { m_flags = flags; }
    QRect Rect() const { return m_rect; }
    // The flags the owner draws the button with now: the stored flags, with
    // the pressed bit while a tracked press is inside.
    quint32 DrawFlags() const { return m_drawFlags ? m_drawFlags : m_flags; }

    // Modal tracking after a left press at point (owner coordinates) until
    // the button is released: 0 when not clicked, else the kind with the
    // pressed bit (0x2000 for the lower half of a pair). For a pair with a
    // timer id, repeat is called every 100 ms while the press stays inside,
    // with the timer id's low word (upper half) or high word (lower half).
    quint32 Track(QWidget* owner, const QPoint& point, quint32 timerId = 0,
                  const std::function<void(int code)>& repeat = {});
    // The owner's mouse moves (XP look only): 300 ms over the button make it
    // hot; leaving it makes it cold again.
    void TrackHover(QWidget* owner, const QPoint& point);
    static constexpr int kHoverTimerId = 54321;

private:
    quint32 m_flags;
    QRect m_rect;
    quint32 m_drawFlags = 0;
    QPointer<QTimer> m_hoverTimer;
};

// Tracks the mouse entering and leaving a window: flag 1 repaints on each
// change.
class CHoverTracker {
public:
    void Set(QWidget* window, quint16 flags) {
        m_window = window;
        m_flags = flags;
    }
    bool IsHovering() const { return m_hovering; }
    bool Enter(QWidget* window = nullptr);
    bool Leave(QWidget* window = nullptr);

private:
    void Changed();
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_entered;
    quint16 m_flags = 0;
    bool m_hovering = false;
};

} // namespace lark
