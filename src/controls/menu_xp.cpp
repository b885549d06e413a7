/*
 * Measures and paints menu entries with an icon column, and finds the entry for a typed mnemonic.
 * UpdateMenu has to run first: it records captions and toolbar images by command id in two maps
 * shared by all menus, then stores a packed size word on each action. MenuStyleXP takes over for
 * marked menus, asking MeasureItem for sizes and DrawItem for painting. DrawItem and MenuChar wrap
 * an action in a short-lived CMenuItemXP, which reads the maps, so a command not yet recorded has
 * no caption.
 */
#include "controls/menu_xp.h"

#include "controls/draw_tools.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolBar>
#include <algorithm>

namespace lark {

namespace {

// Set on an action when UpdateMenu first meets it; from then on its caption and image are not
// recorded again.
const char* const kOwnerDrawn = "larkOwnerDrawn";
const char* const kItemData = "larkItemData";

QFont menuFont(bool bold) {
    QFont f = QApplication::font();
    if (bold)
        f.setWeight(QFont::Bold);
    return f;
}

QString withoutFirstAmpersand(QString text) {
    const int amp = int(text.indexOf(QLatin1Char('&')));
    if (amp >= 0)
        text.remove(amp, 1);
    return text;
}

// The full caption of an entry: its text, and its key after a TAB.
QString fullCaption(const QAction* action) {
    // A TAB already in the text wins over the shortcut. Without one, &Open with the shortcut
    // Ctrl+O becomes &Open, TAB, Ctrl+O.
    QString text = action->text();
    if (!text.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return text;
}

QList<QToolBar*> toolbarsOf(QWidget* window) {
    if (!window)
        return {};
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main || main->findChildren<QToolBar*>().isEmpty())
        main = qobject_cast<QMainWindow*>(window->window());
    return main ? main->findChildren<QToolBar*>() : QList<QToolBar*>{};
}

} // namespace

QIcon CImgDesc::Icon() const {
    // The QPointer turns null when the toolbar is deleted, and the index may be past the end if
    // the bar has lost buttons since UpdateMenu.
    if (!imageList || index < 0 || index >= imageList->actions().size())
        return QIcon();
    return imageList->actions().at(index)->icon();
}

int CMenuXP::CommandId(const QAction* action) {
    if (!action || action->isSeparator() || action->menu())
        return 0;
    // A positive number in the action's data comes first; failing that, an object name such as
    // hidden57 gives 57.
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (ok && id > 0)
        return id;
    const QString name = action->objectName();
    if (name.startsWith(QLatin1String("hidden"))) {
        const int hidden = name.mid(6).toInt(&ok);
        if (ok)
            return hidden;
    }
    return 0;
}

QHash<int, QString>& CMenuXP::CaptionMap() {
    static QHash<int, QString> map;
    return map;
}

QHash<int, CImgDesc>& CMenuXP::ImageMap() {
    static QHash<int, CImgDesc> map;
    return map;
}

// ---- one entry ----------------------------------------------------------------------------------

CMenuItemXP::CMenuItemXP(const QMenu* menu, int item, bool byPosition) {
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    if (byPosition) {
        m_action = item >= 0 && item < actions.size() ? actions.at(item) : nullptr;
    } else {
        for (QAction* a : actions)
            if (CMenuXP::CommandId(a) == item) {
                m_action = a;
                break;
            }
    }
    if (!m_action || m_action->isSeparator())
        return;
    m_id = CMenuXP::CommandId(m_action);
    if (m_id > 0) {
        m_caption = CMenuXP::CaptionMap().value(m_id);
        m_image = CMenuXP::ImageMap().value(m_id, CImgDesc(nullptr, -1));
    } else if (m_action->menu()) {
        m_caption = m_action->text(); // a pop-up entry shows its title
    }
}

bool CMenuItemXP::IsSeparator() const {
    return m_action && m_action->isSeparator();
}
bool CMenuItemXP::IsChecked() const {
    return m_action && m_action->isCheckable() && m_action->isChecked();
}
bool CMenuItemXP::IsDisabled() const {
    return m_action && !m_action->isEnabled();
}
bool CMenuItemXP::IsDefault() const {
    // The action's parent need not be the menu that shows it, so the objects it was added to are
    // searched when the parent is no menu.
    const QMenu* menu = m_action ? qobject_cast<const QMenu*>(m_action->parent()) : nullptr;
    if (!menu)
        for (QObject* w : m_action ? m_action->associatedObjects() : QList<QObject*>{})
            if ((menu = qobject_cast<const QMenu*>(w)))
                break;
    return menu && menu->defaultAction() == m_action;
}
QString CMenuItemXP::Caption() const {
    return m_caption.section(QLatin1Char('\t'), 0, 0);
}
QString CMenuItemXP::Accelerator() const {
    const int tab = int(m_caption.indexOf(QLatin1Char('\t')));
    return tab < 0 ? QString() : m_caption.mid(tab + 1);
}
QMenu* CMenuItemXP::SubMenu() const {
    return m_action ? m_action->menu() : nullptr;
}

// Later steps paint over earlier ones: background, then text, then the check box, then the image
// on top of that box. A separator ends after its line, and an entry without a caption after its
// background.
void CMenuItemXP::Draw(QPainter& painter, const QRect& r, bool selected) const {
    const QColor H = GetSysColor(COLOR_HIGHLIGHT);
    const QColor F = GetSysColor(COLOR_BTNFACE);
    QColor background;
    const bool disabled = IsDisabled();
    if (selected) {
        background = disabled ? HLSTransform(F, 73, 0) : HLSTransform(H, 70, -57);
        CPenSelector pen(painter, H);
        CBrushSelector brush(painter, background);
        // drawRect with a pen of width 1 covers one pixel more than the rectangle on the right and
        // at the bottom, hence the -1.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        background = HLSTransform(F, 20, 0);
        // Corner points belong to a QRect, so the icon column ends at x 21 and the text field
        // starts at 22.
        painter.fillRect(QRect(QPoint(r.left(), r.top()), QPoint(22 - 1, r.bottom())), background);
        painter.fillRect(QRect(QPoint(22, r.top()), r.bottomRight()), HLSTransform(F, 75, 0));
    }
    if (IsSeparator()) {
        const int middle = (r.top() + r.bottom()) / 2;
        CPenSelector pen(painter, HLSTransform(F, -18, 0));
        painter.drawLine(r.left() + 30, middle, r.right() - 1, middle);
        return;
    }
    if (Caption().isEmpty())
        return;
    {
        CPenSelector pen(painter, disabled ? HLSTransform(F, -18, 0) : GetSysColor(COLOR_MENUTEXT));
        CFontSelector font(painter, IsDefault());
        QRect text = r;
        text.setLeft(30);
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
            Caption());
        if (!Accelerator().isEmpty())
            painter.drawText(r.adjusted(0, 0, -12, 0),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Accelerator());
    }
    const bool checked = IsChecked();
    if (checked) {
        const QColor fill = disabled   ? HLSTransform(F, 73, 0)
                            : selected ? HLSTransform(H, 50, -50)
                                       : HLSTransform(H, 70, -57);
        CPenSelector pen(painter, H);
        CBrushSelector brush(painter, fill);
        painter.drawRect(
            QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + 19, r.bottom() - 2)));
    }
    const QIcon icon = m_image.Icon();
    if (!icon.isNull()) {
        const QPixmap image = icon.pixmap(16, 16);
        if (disabled || (selected && !checked)) {
            // The one-colour silhouette under (or instead of) the image.
            QPixmap mono(image.size());
            // A new pixmap has undefined contents, and SourceIn below needs transparent pixels
            // wherever the image has none.
            mono.fill(Qt::transparent);
            QPainter p(&mono);
            p.drawPixmap(0, 0, image);
            // SourceIn keeps the alpha of what is already painted and takes the colour of the
            // fill, so just the image's shape is coloured.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(mono.rect(), disabled ? HLSTransform(F, -27, 0) : HLSTransform(H, 50, -66));
            p.end();
            const int d = disabled ? 3 : 4;
            painter.drawPixmap(r.left() + d, r.top() + d, mono);
        }
        if (!disabled) {
            // A selected unchecked image moves to 2 while its silhouette sits at 4, which shows as
            // a shadow two pixels down and to the right. Otherwise the image sits at 3.
            const int d = selected && !checked ? 2 : 3;
            painter.drawPixmap(r.left() + d, r.top() + d, image);
        }
    } else if (checked) {
        // Only a checked entry without an image gets the tick. In a row from y 0 to 20 with left 0
        // it runs through (7, 10), (9, 12) and (14, 7).
        CPenSelector pen(painter, GetSysColor(COLOR_MENUTEXT));
        const int x = r.left() + 5, y = (r.top() + r.bottom()) / 2;
        painter.drawLine(x + 2, y, x + 4, y + 2);
        painter.drawLine(x + 4, y + 2, x + 9, y - 3);
    }
}

// ---- the menu
// -------------------------------------------------------------------------------------

void CMenuXP::UpdateMenu(QMenu* menu, QWidget* window) {
    if (!menu)
        return;
    const QFontMetrics fm(menuFont(false));
    // With a font height of 13 a row is max(15, 16) + 4 = 20 pixels high and a separator 13 / 2 +
    // 2 = 8.
    const int rowHeight = std::max(fm.height() + 2, 16) + 4;
    const int separatorHeight = fm.height() / 2 + 2;
    const QList<QToolBar*> bars = toolbarsOf(window);
    const QList<QAction*> actions = menu->actions();
    int widestCaption = 0, widestKey = 0;
    for (QAction* a : actions) {
        if (!a->property(kOwnerDrawn).toBool()) {
            a->setProperty(kOwnerDrawn, true);
            const int id = CommandId(a);
            if (!a->isSeparator() && id > 0) {
                CaptionMap().insert(id, fullCaption(a));
                for (QToolBar* bar : bars) {
                    const QList<QAction*> buttons = bar->actions();
                    const int index =
                        int(std::find_if(buttons.begin(), buttons.end(),
                                         [id](QAction* b) { return CommandId(b) == id; }) -
                            buttons.begin());
                    if (index == buttons.size())
                        continue; // not on this bar
                    // A button without an icon does not end the search; a later bar may hold the
                    // same command with one.
                    if (!buttons.at(index)->icon().isNull()) {
                        ImageMap().insert(id, CImgDesc(bar, index));
                        break;
                    }
                }
            }
        }
        // Has to follow the recording above, because the constructor reads the caption from the
        // map.
        const CMenuItemXP item(menu, int(actions.indexOf(a)), true);
        if (item.IsSeparator())
            continue;
        const QFontMetrics bold(menuFont(item.IsDefault()));
        widestCaption =
            std::max(widestCaption, bold.horizontalAdvance(withoutFirstAmpersand(item.Caption())));
        widestKey = std::max(widestKey, bold.horizontalAdvance(item.Accelerator()));
    }
    // A second pass, since the widest caption and key are known only after the first. Every entry
    // but a separator gets the same word: caption 120, key 40 and row 20 pack to 0x00782814.
    for (QAction* a : actions) {
        const quint32 word = a->isSeparator()
                                 ? quint32(separatorHeight)
                                 : (quint32(widestCaption & 0xFFFF) << 16) |
                                       (quint32(widestKey & 0xFF) << 8) | quint32(rowHeight & 0xFF);
        a->setProperty(kItemData, word);
    }
    menu->setProperty(kOwnerDrawn, true);
}

bool CMenuXP::IsOwnerDrawn(const QMenu* menu) {
    // The first action stands for the whole menu; an empty menu counts as not marked.
    return menu && !menu->actions().isEmpty() &&
           menu->actions().first()->property(kOwnerDrawn).toBool();
}

quint32 CMenuXP::ItemData(const QAction* action) {
    return action ? action->property(kItemData).toUInt() : 0;
}

QSize CMenuXP::MeasureItem(const QAction* action) {
    const quint32 data = ItemData(action);
    if (action && action->isSeparator())
        return QSize(42, int(data & 0xFF));
    // 42 equals the 30 pixels left of the caption plus the 12 right of the key. A caption of 120
    // and a key of 40 give a width of 202.
    return QSize(int(data >> 16) + int((data >> 8) & 0xFF) + 42, int(data & 0xFF));
}

void CMenuXP::DrawItem(QPainter& painter, const QRect& rect, const QMenu* menu,
                       const QAction* action, bool selected) {
    if (!menu || !action)
        return;
    // The buffer reaches the target in its destructor, at the end of this function and so after
    // Draw.
    CBufferDC buffer(&painter, rect);
    buffer->setFont(menuFont(false));
    const CMenuItemXP item(menu, int(menu->actions().indexOf(const_cast<QAction*>(action))), true);
    item.Draw(buffer.Painter(), rect, selected);
}

quint32 CMenuXP::MenuChar(const QMenu* menu, QChar character, bool popup, bool systemMenu) {
    if (!menu || !popup || systemMenu)
        return 0;
    const QChar wanted = character.toUpper();
    const QList<QAction*> actions = menu->actions();
    for (int pos = 0; pos < actions.size(); ++pos) {
        const CMenuItemXP item(menu, pos, true);
        const QString caption = item.Caption().toUpper();
        // Starts at the last but one character because a mnemonic & needs one after it; a &
        // preceded by another is skipped as literal text. Typing a with Save &As at position 2
        // returns 0x20002, and the offset keeps position 0 apart from the 0 for no match.
        for (int j = int(caption.size()) - 2; j >= 0; --j)
            if (caption.at(j) == QLatin1Char('&') && caption.at(j + 1) == wanted &&
                (j == 0 || caption.at(j - 1) != QLatin1Char('&')))
                return 0x20000u + quint32(pos);
    }
    return 0;
}

// ---- the style
// ------------------------------------------------------------------------------------

namespace {
const QAction* actionOf(const QMenu* menu, const QStyleOption* option) {
    if (!menu || !option)
        return nullptr;
    // The style option does not name the action, so the entry is found by the centre of the
    // rectangle being drawn.
    return menu->actionAt(option->rect.center());
}
const QAction* actionByText(const QMenu* menu, const QStyleOptionMenuItem* item) {
    if (!menu || !item)
        return nullptr;
    // The entry rectangles are still being worked out while sizes are asked for, so the text
    // identifies the action. When two entries share a text the first is returned, which gives the
    // same size because their stored words are equal.
    const QString text = item->text.section(QLatin1Char('\t'), 0, 0);
    for (const QAction* a : menu->actions())
        if (item->menuItemType == QStyleOptionMenuItem::Separator ? a->isSeparator()
                                                                  : a->text() == text)
            return a;
    return nullptr;
}
} // namespace

void MenuStyleXP::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element == CE_MenuItem && CMenuXP::IsOwnerDrawn(menu))
        if (const QAction* action = actionOf(menu, option)) {
            CMenuXP::DrawItem(*painter, option->rect, menu, action, option->state & State_Selected);
            return;
        }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuStyleXP::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // An entry whose action is not found keeps the base style's size.
    if (type == CT_MenuItem && CMenuXP::IsOwnerDrawn(menu))
        if (const QAction* action =
                actionByText(menu, qstyleoption_cast<const QStyleOptionMenuItem*>(option)))
            return CMenuXP::MeasureItem(action);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

} // namespace lark
