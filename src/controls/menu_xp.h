#pragma once
// Owner-drawn menus in the XP look: an icon column with the toolbar image of
// each command, a highlight frame, captions and keys measured once per
// opening. An owner window switches it on for its menus by calling
// UpdateMenu before a menu shows (MenuStyleXP then draws the marked menus),
// and answers typed mnemonics with MenuChar.
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QProxyStyle>
#include <QRect>
#include <QString>

class QAction;
class QMenu;
class QPainter;
class QToolBar;
class QWidget;

namespace lark {

// A toolbar image: the bar it sits on (may be gone) and its index there
// (-1 none).
struct CImgDesc {
    CImgDesc() = default;
    CImgDesc(QToolBar* bar, int index) : imageList(bar), index(index) {}
    QPointer<QToolBar> imageList;
    int index = 0;
    QIcon Icon() const;
};

// One menu entry as the drawing sees it.
class CMenuItemXP {
public:
    // By position (byPosition true) or by command id among the menu's entries.
    CMenuItemXP(const QMenu* menu, int item, bool byPosition);
    bool IsSeparator() const;
    bool IsChecked() const;
    bool IsDisabled() const;
    bool IsDefault() const;
    QString Caption() const;     // before the first TAB
    QString Accelerator() const; // after the first TAB
    int Id() const { return m_id; }
    QMenu* SubMenu() const;
    QAction* Action() const { return m_action; }
    const CImgDesc& Image() const { return m_image; }
    // Paints the entry into rect.
    void Draw(QPainter& painter, const QRect& rect, bool selected) const;

private:
    QAction* m_action = nullptr;
    int m_id = 0;
    QString m_caption; // full caption: text, TAB, key
    CImgDesc m_image{nullptr, -1};
};

class CMenuXP {
public:
    // Marks every entry of the menu owner-drawn, records captions and toolbar
    // images of its commands (toolbars of window's main window) and stores
    // each entry's data word. Call it each time before the menu shows.
    static void UpdateMenu(QMenu* menu, QWidget* window);
    static bool IsOwnerDrawn(const QMenu* menu);
    // The stored data word of an entry: widest caption in bits 16-31, widest
    // key in bits 8-15 (cut to 8 bits), row height in bits 0-7; a separator's
    // word is its height.
    static quint32 ItemData(const QAction* action);
    // Height and width of an owner-drawn entry.
    static QSize MeasureItem(const QAction* action);
    static void DrawItem(QPainter& painter, const QRect& rect, const QMenu* menu,
                         const QAction* action, bool selected);
    // A typed character: 0x20000 + position of the first entry whose
    // mnemonic it is, 0 when none (or not a pop-up menu).
    static quint32 MenuChar(const QMenu* menu, QChar character, bool popup = true,
                            bool systemMenu = false);

    // Command id of an entry; 0 when it has none.
    static int CommandId(const QAction* action);
    static QHash<int, QString>& CaptionMap();
    static QHash<int, CImgDesc>& ImageMap();
};

// The style that draws the menus UpdateMenu marked, and leaves every other
// menu to the base style.
class MenuStyleXP : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

} // namespace lark
