/*
 * Builds the main menu, context menus, toolbars and status fields of the main frame from the bar
 * tables. Menu bar and toolbars show the same action of the command registry for an id, so a
 * change of state reaches both, while context menus get actions of their own with copied state.
 * Hidden commands are replaced in the menus by proxies that follow the real action, so
 * SetHiddenCommands has to run after the menus are built. One timer puts off the wrapping of
 * toolbars until the event loop is idle, and another reveals hidden entries in an open menu.
 */
#include "platform/bars/command_bars.h"

#include "platform/profile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

namespace lark {

namespace {
// Carries the command id on actions that are not the registry's own: context menu entries and the
// actions that hold toolbar widgets.
const char* const kIdProperty = "larkCommandId";

// Ids that share their number with a string of another meaning (assistant
// link commands): their status text does not come from the string table.
constexpr int kAssistantLinkFirst = 61412;
constexpr int kAssistantLinkLast = 61459;
bool hasOwnPrompt(int id) {
    return !(id >= kAssistantLinkFirst && id <= kAssistantLinkLast);
}
} // namespace

CommandBars::CommandBars(QMainWindow* frame, CommandRegistry* commands, int edition,
                         ResLanguage language)
    : QObject(frame), m_frame(frame), m_commands(commands), m_edition(edition),
      m_language(language) {
    m_wrapTimer = new QTimer(this);
    m_wrapTimer->setSingleShot(true);
    // With a zero interval the wrap runs once control is back in the event loop, and several
    // starts before then end in a single run.
    m_wrapTimer->setInterval(0);
    connect(m_wrapTimer, &QTimer::timeout, this, &CommandBars::WrapToolBars);
    m_expandTimer = new QTimer(this);
    // No interval is set here, as OnMenuShown passes the delay with each start.
    m_expandTimer->setSingleShot(true);
    connect(m_expandTimer, &QTimer::timeout, this, [this] {
        // The menu may have closed since the timer was started.
        if (m_expandMenu && m_expandMenu->isVisible())
            ExpandMenu(m_expandMenu);
    });
}

CommandBars::~CommandBars() = default;

// Serves two kinds of watched object: the frame, whose resizing calls for a new wrap, and the
// menus made by NewMenu.
bool CommandBars::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame && event->type() == QEvent::Resize)
        m_wrapTimer->start();
    // When a menu grows, its entries move under a resting pointer, and a click aimed at one would
    // hit another. Mouse buttons are therefore swallowed for kClickGuardMs after the growth;
    // movement and keys still pass.
    if (watched == m_grownMenu && m_grownAt.isValid() && m_grownAt.elapsed() < kClickGuardMs &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QObject::eventFilter(watched, event);
}

// Fills rows greedily in the present order. In a frame 800 wide, bars that take 300, 350 and 250
// with their spacing reach 300, then 650, and the third would make 900, so it opens a new row and
// the count restarts at 250.
void CommandBars::WrapToolBars() {
    QList<QToolBar*> shown;
    // isHidden() reports the bar's own state, so bars count even while the frame itself is not on
    // screen.
    for (QToolBar* bar : m_frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (m_frame->toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden())
            shown.append(bar);
    // In the order the frame lays them out: row by row, left to right.
    std::stable_sort(shown.begin(), shown.end(), [](const QToolBar* a, const QToolBar* b) {
        const QPoint pa = a->pos(), pb = b->pos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const int room = m_frame->width();
    const int spacing = m_frame->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) + 4;
    int used = 0;
    for (QToolBar* bar : shown) {
        const int width = bar->sizeHint().width() + spacing;
        // The test for used > 0 keeps the first bar from getting a break before it, even when that
        // bar alone is wider than the frame.
        const bool newRow = used > 0 && used + width > room;
        used = newRow ? width : used + width;
        // Breaks that are already right are left alone, so a run that changes nothing causes no
        // new layout.
        if (m_frame->toolBarBreak(bar) == newRow)
            continue;
        if (newRow)
            m_frame->insertToolBarBreak(bar);
        else
            m_frame->removeToolBarBreak(bar);
    }
}

// Any key in the menu text gives way to the one from the key table: "&Open", a tab and Ctrl+P
// become "&Open", a tab and Ctrl+O if the table says so. QMenu shows what follows the tab in its
// shortcut column.
QString CommandBars::EntryText(int id, const QString& menuText) const {
    const QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    const QString key = bars::MenuKeyText(id, m_language, m_edition);
    return key.isEmpty() ? text : text + QLatin1Char('\t') + key;
}

// Runs for each menu entry, and with an empty text for commands known only from a toolbar, a box
// or the key table. It may run again for the same id, and then fills gaps from the earlier
// definition.
void CommandBars::DefineCommand(int id, const QString& menuText) {
    CommandInfo info;
    info.text = menuText.section(QLatin1Char('\t'), 0, 0);
    info.shortcuts = bars::Accelerators(id, m_language, m_edition);
    if (hasOwnPrompt(id) && HasResString(id)) {
        const QString prompt = ResString(id);
        // The string holds both prompts: "Opens a document", a line break and "Open" give the
        // status text and the tooltip. Without a line break all of it is status text, and the
        // tooltip comes from the menu text.
        const int nl = prompt.indexOf(QLatin1Char('\n'));
        info.statusTip = nl < 0 ? prompt : prompt.left(nl);
        info.toolTip = nl < 0 ? QString() : prompt.mid(nl + 1);
    }
    if (info.toolTip.isEmpty()) {
        QString plain = menuText.section(QLatin1Char('\t'), 0, 0);
        plain.remove(QLatin1Char('&'));
        info.toolTip = plain;
    }
    info.icon = bars::CommandIcon(id);
    // Keep what was defined before (a menu text wins over a bare toolbar id).
    if (m_commands->IsDefined(id)) {
        QAction* action = m_commands->Action(id);
        if (info.text.isEmpty())
            info.text = action->text();
        if (info.shortcuts.isEmpty())
            info.shortcuts = action->shortcuts();
        // The table rows do not say whether a command is checkable, so a second definition has to
        // carry this over from the action.
        info.checkable = action->isCheckable();
    }
    QAction* action = m_commands->Define(id, info);
    // The menus show a bound key through the shortcut; a key the text
    // windows handle themselves stands in the entry's text.
    const QKeySequence key = bars::MenuKey(id, m_language, m_edition);
    // A key among the shortcuts is shown by QMenu itself, and writing it into the text as well
    // would be redundant. Text taken over from an earlier definition may already end in a tab and
    // a key; EntryText cuts that off first, so the key is not doubled.
    if (!info.text.isEmpty() && !key.isEmpty() && !info.shortcuts.contains(key))
        action->setText(EntryText(id, info.text));
}

// Menus of the main menu tree must be made here: the list it fills is what MenuEntry and
// SetHiddenCommands search, and the connections drive the delayed expansion. Context menus do not
// pass through it.
QMenu* CommandBars::NewMenu(const QString& title, QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    m_menus.append(menu);
    m_commands->WatchMenu(menu);
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnMenuShown(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { OnMenuHidden(menu); });
    return menu;
}

// Consumes rows from index while they are at this depth or deeper. The index is shared with the
// caller through the reference: with depths 0, 1, 1, 0 and a popup first, the inner call takes the
// two rows of depth 1 and the outer one goes on at the last row.
void CommandBars::BuildMenu(QMenu* menu, const QList<bars::MenuRow>& rows, int& index, int depth) {
    while (index < rows.size() && rows[index].depth >= depth) {
        const bars::MenuRow& row = rows[index];
        if (row.depth > depth) { // malformed nesting: skip the stray row
            ++index;
            continue;
        }
        // Must come before the recursion, so that the inner call starts at the first child and not
        // at the popup's own row. A popup without children returns at once and stays empty.
        ++index;
        switch (row.kind) {
        case bars::MenuRow::Separator:
            menu->addSeparator();
            break;
        case bars::MenuRow::Popup: {
            QMenu* sub = NewMenu(row.text, menu);
            menu->addMenu(sub);
            BuildMenu(sub, rows, index, depth + 1);
            break;
        }
        case bars::MenuRow::Command:
            DefineCommand(row.id, row.text);
            menu->addAction(m_commands->Action(row.id));
            break;
        }
    }
}

// Walks the rows like BuildMenu but leaves the registry's definitions unchanged. The state of each
// entry is read once, while the menu is built, and is not followed afterwards, so a context menu
// should be built just before it is shown.
void CommandBars::BuildPopupMenu(QMenu* menu, const QList<bars::MenuRow>& rows, int& index,
                                 int depth) {
    while (index < rows.size() && rows[index].depth >= depth) {
        const bars::MenuRow& row = rows[index];
        ++index;
        if (row.depth > depth)
            continue; // malformed nesting: skip the stray row
        switch (row.kind) {
        case bars::MenuRow::Separator:
            menu->addSeparator();
            break;
        case bars::MenuRow::Popup: {
            auto* sub = new QMenu(row.text, menu);
            menu->addMenu(sub);
            BuildPopupMenu(sub, rows, index, depth + 1);
            break;
        }
        case bars::MenuRow::Command: {
            // An entry of its own: the context menu's wording must not
            // rename the command in the main menu.
            // The key beside it is the one the key table binds, as in the main menu.
            auto* action = new QAction(EntryText(row.id, row.text), menu);
            // Copied because the handler below runs after the rows, which are local to
            // LoadPopupMenu, are gone.
            const int id = row.id;
            action->setProperty(kIdProperty, id);
            // Commands of context menus only (no main-menu entry) have no
            // shared action: their state comes from the route alone.
            const CCmdUI ui =
                m_commands->IsDefined(id) ? m_commands->Update(id) : m_commands->QueryState(id);
            action->setEnabled(ui.IsEnabled());
            // An undefined command has no shared action to copy from, so its entry shows only
            // text, key and enabled state.
            if (m_commands->IsDefined(id)) {
                QAction* shared = m_commands->Action(id);
                action->setCheckable(shared->isCheckable());
                action->setChecked(shared->isChecked());
                action->setIcon(shared->icon());
                action->setStatusTip(shared->statusTip());
            }
            // The update after a successful run brings the shared action, and with it the main
            // menu and the toolbars, up to date. The entry in this menu is not refreshed.
            connect(action, &QAction::triggered, this, [this, id] {
                if (m_commands->Execute(id))
                    m_commands->Update(id);
            });
            menu->addAction(action);
            break;
        }
        }
    }
}

// Makes a new menu on each call. It belongs to the parent; with a null parent the caller has to
// delete it. The result is null when the table has no rows for this menu and edition.
QMenu* CommandBars::LoadPopupMenu(int menuId, QWidget* parent) {
    const QList<bars::MenuRow> rows = bars::MenuRows(menuId, m_language, m_edition);
    if (rows.isEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(menuId));
    int index = 0;
    BuildPopupMenu(menu, rows, index, 0);
    return menu;
}

namespace {

// Titles are compared without their mnemonic marks, so "&File" and "F&ile" count as the same menu.
QString WithoutMarks(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Holds the names of all three interface languages, because the merge does not know which one its
// menus are in. The match is exact and case-sensitive once the marks are removed.
bool IsWindowOrHelpMenu(const QString& text) {
    static const QStringList names = {QStringLiteral("Window"), QStringLiteral("?"),
                                      QStringLiteral("Help"), QStringLiteral("Hilfe"),
                                      QStringLiteral("Aide")};
    return names.contains(WithoutMarks(text));
}

} // namespace

// Adds the entries of source to destination. Plain entries are shared and not copied: they still
// belong to their original owner and vanish from destination when that owner deletes them, so
// source should live as long as the merged menu is used. The result is false only for a null
// destination.
bool MergeContextMenu(QMenu* destination, const QMenu* source, bool topLevel) {
    if (!destination)
        return false;
    // Nothing to add counts as success, and no separator is left behind.
    if (!source || source->actions().isEmpty())
        return true;
    // Sets the added group apart from what a submenu already holds. At the top level, and in a
    // submenu that is still empty, there is nothing to divide.
    if (!topLevel && !destination->actions().isEmpty())
        destination->addSeparator();
    for (QAction* item : source->actions()) {
        QMenu* popup = item->menu();
        if (!popup) {
            if (item->isSeparator())
                destination->addSeparator();
            else
                destination->addAction(item);
            continue;
        }
        // Menus with equal titles are joined at the top level only. Deeper down, a submenu is
        // added as a second one beside its namesake, since the recursive calls pass false.
        if (topLevel) {
            QMenu* same = nullptr;
            for (QAction* d : destination->actions())
                if (d->menu() && WithoutMarks(d->text()) == WithoutMarks(popup->title())) {
                    same = d->menu();
                    break;
                }
            if (same) {
                if (!MergeContextMenu(same, popup, false))
                    return false;
                continue;
            }
        }
        auto* added = new QMenu(popup->title(), destination);
        if (!MergeContextMenu(added, popup, false))
            return false;
        // Stays null when there is no window or help menu, and insertMenu then appends. Otherwise
        // the new menu goes in front of the first of them, which keeps those at the end.
        QAction* before = nullptr;
        for (QAction* d : destination->actions())
            if (d->menu() && IsWindowOrHelpMenu(d->text())) {
                before = d;
                break;
            }
        destination->insertMenu(before, added);
    }
    return true;
}

// When the table has no rows it returns false before anything is created, and the frame keeps the
// menu bar it has.
bool CommandBars::LoadMenuBar(int menuId, const QString& title) {
    const QList<bars::MenuRow> rows = bars::MenuRows(menuId, m_language, m_edition);
    if (rows.isEmpty())
        return false;
    auto* bar = new QMenuBar(m_frame);
    bar->setObjectName(QStringLiteral("menu%1").arg(menuId));
    bar->setWindowTitle(title);
    int index = 0;
    while (index < rows.size()) {
        const bars::MenuRow& row = rows[index++];
        // Rows below a skipped entry have a depth above 0, so they are passed over here as well.
        if (row.kind != bars::MenuRow::Popup || row.depth != 0)
            continue; // a top-level command or break has no place on a menu bar
        QMenu* menu = NewMenu(row.text, bar);
        bar->addMenu(menu);
        // Takes all rows of this popup and leaves the index at the next row of depth 0, where the
        // loop goes on.
        BuildMenu(menu, rows, index, 1);
    }
    // The frame takes ownership of the new bar and disposes of the previous one with its menus;
    // the guarded pointers in m_menus then read as null, which is why the searches test each of
    // them.
    m_frame->setMenuBar(bar);
    m_menuBar = bar;
    // The keys of commands without a menu entry work too.
    for (int id : bars::AcceleratorCommands(m_language, m_edition))
        if (!m_commands->IsDefined(id))
            DefineCommand(id, QString());
    return true;
}

// Counts only entries that open a menu, from 0. A negative or too large index matches none and
// gives null.
QMenu* CommandBars::SubMenu(int index) const {
    if (!m_menuBar)
        return nullptr;
    int n = 0;
    for (QAction* a : m_menuBar->actions())
        if (a->menu()) {
            if (n == index)
                return a->menu();
            ++n;
        }
    return nullptr;
}

// Position counts all entries of the submenu, separators included. A negative position, or one
// past the last entry, appends the popup.
bool CommandBars::InsertPopup(int subMenu, int position, int menuId, const QString& title) {
    QMenu* parent = SubMenu(subMenu);
    const QList<bars::MenuRow> rows = bars::MenuRows(menuId, m_language, m_edition);
    if (!parent || rows.isEmpty())
        return false;
    QMenu* popup = NewMenu(title, parent);
    int index = 0;
    // The rows of this table are the contents of the popup itself, so they start at depth 0;
    // LoadMenuBar starts at 1 because there the popup is a row too.
    BuildMenu(popup, rows, index, 0);
    const QList<QAction*> actions = parent->actions();
    QAction* before = position >= 0 && position < actions.size() ? actions[position] : nullptr;
    parent->insertMenu(before, popup);
    return true;
}

// Makes the plain combo box for any entry that is not a button and that the control factory did
// not supply, colour boxes included.
QWidget* CommandBars::MakeBox(const bars::ToolbarEntry& entry, QToolBar* bar) {
    auto* box = new QComboBox(bar);
    // FindComboBox looks the box up by this name.
    box->setObjectName(QString::number(entry.id));
    box->setEditable(entry.kind == bars::ToolbarEntry::EditCombo);
    if (entry.width > 0) {
        box->setFixedWidth(entry.width);
        // Keeps the opened list at least as wide as the box.
        box->view()->setMinimumWidth(entry.width);
    }
    // The box is the face of its command: its update function fills it, and
    // it is enabled exactly while the command is.
    if (!m_commands->IsDefined(entry.id))
        DefineCommand(entry.id, QString());
    QAction* action = m_commands->Action(entry.id);
    box->setToolTip(action->toolTip());
    box->setEnabled(action->isEnabled());
    // With the box as context the connection ends when the box is deleted, for example by a reload
    // of its toolbar; the action lives on.
    connect(action, &QAction::changed, box,
            [box, action] { box->setEnabled(action->isEnabled()); });
    // Choosing an entry runs the box's command, as its notification would.
    const int id = entry.id;
    // This signal comes only from a choice by the user, so filling the box or setting its index
    // from code does not run the command.
    connect(box, &QComboBox::activated, this, [this, id](int) { m_commands->Execute(id); });
    return box;
}

// The entries are read and tested before the bar is cleared, so a failed load leaves its old
// contents in place. barId is only passed on to the control factory.
bool CommandBars::LoadToolBar(QToolBar* bar, const QString& listId, int barId) {
    const QList<bars::ToolbarEntry> entries = bars::ToolbarList(listId, m_edition);
    if (!bar || entries.isEmpty())
        return false;
    bar->clear();
    for (const bars::ToolbarEntry& e : entries) {
        if (e.kind == bars::ToolbarEntry::Separator) {
            bar->addSeparator();
            continue;
        }
        // The factory is asked for each entry but the separators, buttons too, and can replace any
        // of them with its own widget by returning one.
        QWidget* own = m_controlFactory ? m_controlFactory(barId, e.id, bar) : nullptr;
        if (!own && e.kind != bars::ToolbarEntry::Button)
            own = MakeBox(e, bar);
        if (own) {
            // A name the factory has given is kept, so FindComboBox finds such a box only if that
            // name is the command id.
            if (own->objectName().isEmpty())
                own->setObjectName(QString::number(e.id));
            QAction* a = bar->addWidget(own);
            // The action that addWidget creates is unknown to the registry; without this property
            // FindControl could not match it to its command.
            a->setProperty(kIdProperty, e.id);
            continue;
        }
        // A command already defined by the menu keeps its text; one known only from here starts
        // with none.
        if (!m_commands->IsDefined(e.id))
            DefineCommand(e.id, QString());
        bar->addAction(m_commands->Action(e.id));
    }
    return true;
}

QToolBar* CommandBars::AddToolBar(int barId, const QString& title) {
    QToolBar* bar = m_toolBarFactory ? m_toolBarFactory(title, m_frame) : nullptr;
    if (!bar)
        bar = new QToolBar(title, m_frame);
    // The frame's saved state refers to toolbars by object name, so changing this scheme would
    // make stored layouts lose track of the bars.
    bar->setObjectName(QStringLiteral("bar%1").arg(barId));
    bar->setIconSize(QSize(m_iconSize, m_iconSize));
    // The list id is the bar number in decimal: bar 206 loads list "206". A bar without entries is
    // deleted before the frame or m_bars learns of it.
    if (!LoadToolBar(bar, QString::number(barId), barId)) {
        delete bar;
        return nullptr;
    }
    m_frame->addToolBar(Qt::TopToolBarArea, bar);
    m_bars.append(bar);
    // Later, once the layout has settled (and never inside the frame's end).
    connect(bar, &QToolBar::visibilityChanged, m_wrapTimer, qOverload<>(&QTimer::start));
    // The filter goes in with the first bar and only once; before that there is nothing to wrap.
    if (m_bars.size() == 1)
        m_frame->installEventFilter(this);
    return bar;
}

// A bar deleted elsewhere leaves a null pointer in the list, hence the test before its name is
// read.
QToolBar* CommandBars::ToolBar(int barId) const {
    const QString name = QStringLiteral("bar%1").arg(barId);
    for (const QPointer<QToolBar>& bar : m_bars)
        if (bar && bar->objectName() == name)
            return bar;
    return nullptr;
}

QList<QToolBar*> CommandBars::ToolBars() const {
    QList<QToolBar*> out;
    for (const QPointer<QToolBar>& bar : m_bars)
        if (bar)
            out.append(bar);
    return out;
}

// Finds a command on any toolbar of the frame, by the property for widget entries and through the
// registry for ordinary buttons. The id must not be 0, because an action without the property,
// such as a separator, also reads as 0.
QAction* CommandBars::FindControl(int id) const {
    for (QToolBar* bar : m_frame->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->property(kIdProperty).toInt() == id)
                return a;
            if (m_commands->IdOf(a) == id)
                return a;
        }
    }
    return nullptr;
}

QComboBox* CommandBars::FindComboBox(int id) const {
    const QString name = QString::number(id);
    for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
        if (auto* box = bar->findChild<QComboBox*>(name))
            return box;
    return nullptr;
}

// The proxy is asked for first, since the real action has left the menus once it is replaced. A
// command that stands only on toolbars gives null.
QAction* CommandBars::MenuEntry(int id) const {
    if (QAction* proxy = m_proxies.value(id))
        return proxy;
    QAction* action = m_commands->IsDefined(id) ? m_commands->Action(id) : nullptr;
    for (const QPointer<QMenu>& menu : m_menus)
        if (menu && action && menu->actions().contains(action))
            return action;
    return nullptr;
}

// Works on the menus present at the time of the call, so a menu inserted later keeps its real
// entries. Ids that already have a proxy, or are not defined, are passed over.
void CommandBars::SetHiddenCommands(const QList<int>& ids) {
    m_hidden = ids;
    for (int id : ids) {
        if (m_proxies.contains(id) || !m_commands->IsDefined(id))
            continue;
        QAction* real = m_commands->Action(id);
        QAction* proxy = nullptr;
        for (const QPointer<QMenu>& menu : m_menus) {
            if (!menu || !menu->actions().contains(real))
                continue;
            // A stand-in entry: the real action stays on the toolbars (where
            // it is always shown), the menu entry shows only when expanded.
            if (!proxy) {
                proxy = new QAction(this);
                proxy->setObjectName(QStringLiteral("hidden%1").arg(id));
                // Copies the whole visible state of the real action. It runs once now and again on
                // each change, so an update of the real action alone is enough.
                auto mirror = [proxy, real] {
                    QString text = real->text();
                    // The key is written as text and not set as a shortcut: with the same shortcut
                    // on two actions Qt reports it as ambiguous and triggers neither.
                    if (!real->shortcut().isEmpty())
                        text +=
                            QLatin1Char('\t') + real->shortcut().toString(QKeySequence::NativeText);
                    proxy->setText(text);
                    proxy->setIcon(real->icon());
                    proxy->setStatusTip(real->statusTip());
                    proxy->setEnabled(real->isEnabled());
                    proxy->setCheckable(real->isCheckable());
                    proxy->setChecked(real->isChecked());
                };
                mirror();
                connect(real, &QAction::changed, proxy, mirror);
                // A click is handed to the real action, so the command runs along the same path as
                // from a toolbar.
                connect(proxy, &QAction::triggered, real, [real] { real->trigger(); });
                proxy->setVisible(m_alwaysFull);
                // One proxy serves every menu that holds the command; later passes of the loop
                // reuse it.
                m_proxies.insert(id, proxy);
            }
            // The proxy goes in first because the real action marks the place where it belongs.
            menu->insertAction(real, proxy);
            menu->removeAction(real);
        }
    }
}

// Takes effect the next time a menu opens; a delay already running keeps its length.
void CommandBars::SetShowFullMenusAfterDelay(bool on, int milliseconds) {
    m_fullAfterDelay = on;
    m_fullDelay = milliseconds;
}

// Reveals the proxies of one menu and leaves its submenus alone.
void CommandBars::ExpandMenu(QMenu* menu) {
    if (!menu)
        return;
    bool grown = false;
    // The lookup runs backwards, from action to id, and 0 stands for an action that is not a
    // proxy.
    for (QAction* a : menu->actions())
        if (m_proxies.key(a, 0) != 0 && !a->isVisible()) {
            a->setVisible(true);
            grown = true;
        }
    // The click guard starts only if an entry appeared, as otherwise nothing moved under the
    // pointer.
    if (grown) {
        m_grownMenu = menu;
        m_grownAt.start();
    }
}

// States are refreshed before the signal goes out, so its receivers see current ones. Proxies are
// then hidden again unless full menus are always on, which means that an expanded menu opens short
// the next time.
void CommandBars::OnMenuShown(QMenu* menu) {
    m_commands->UpdateAll();
    emit popupAboutToShow(menu);
    bool hasHidden = false;
    for (QAction* a : menu->actions())
        if (m_proxies.key(a, 0) != 0) {
            a->setVisible(m_alwaysFull);
            hasHidden = true;
        }
    if (hasHidden && !m_alwaysFull && m_fullAfterDelay) {
        // There is one timer for all menus: opening a submenu that has hidden entries takes it
        // over from the parent menu and restarts the delay.
        m_expandMenu = menu;
        m_expandTimer->start(m_fullDelay);
    }
}

void CommandBars::OnMenuHidden(QMenu* menu) {
    // The closing of another menu, such as a submenu, must not cancel the expansion still due for
    // this one.
    if (m_expandMenu == menu)
        m_expandTimer->stop();
}

// The size is also stored for bars added later. New icons change the width of the bars, so the
// rows are worked out again.
void CommandBars::SetIconSize(int pixels) {
    m_iconSize = pixels;
    for (QToolBar* bar : ToolBars())
        bar->setIconSize(QSize(pixels, pixels));
    m_wrapTimer->start();
}

void CommandBars::SetLargeIcons(bool on) {
    m_largeIcons = on;
    SetIconSize(on ? kLargeIcon : kNormalIcon);
}

void CommandBars::RedrawCommandBars() {
    if (m_menuBar)
        m_menuBar->update();
    for (QToolBar* bar : ToolBars())
        bar->update();
}

// Stores the frame's own layout data, tagged with kStateVersion.
bool CommandBars::SaveState(const QString& name) const {
    return WriteProfileBinary(name, QStringLiteral("State"), m_frame->saveState(kStateVersion));
}

// The toolbars must exist before this is called, because the state is applied to bars found by
// name. Data saved under another version is refused and gives false, as does a missing or empty
// entry.
bool CommandBars::LoadState(const QString& name) {
    QByteArray state;
    if (!GetProfileBinary(name, QStringLiteral("State"), &state) || state.isEmpty())
        return false;
    return m_frame->restoreState(state, kStateVersion);
}

// Adds one field per id in the given order, named by the id so that it can be found again. The
// text comes from the string table, then from the two built-in names, and last from the number
// itself.
bool CommandBars::SetupStatusBar(QStatusBar* bar, const QList<int>& indicators) {
    if (!bar || bars::IsResourceMissing(QStringLiteral("statusbar")))
        return false;
    bar->setObjectName(QString::number(ID_STATUS_BAR));
    for (int id : indicators) {
        QString text = HasResString(id) ? ResString(id) : QString();
        if (text.isEmpty())
            text = id == ID_INDICATOR_CAPS  ? QStringLiteral("CAP")
                   : id == ID_INDICATOR_NUM ? QStringLiteral("NUM")
                                            : QString::number(id);
        auto* label = new QLabel(text, bar);
        label->setObjectName(QString::number(id));
        label->setAlignment(Qt::AlignCenter);
        // The width follows from the text in the label's font, with 10 pixels to spare.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 10);
        // The lock states are not visible to a Qt program: the fields stand
        // as labels, greyed.
        label->setEnabled(false);
        // Permanent fields stand at the right end, and temporary messages do not cover them.
        bar->addPermanentWidget(label);
    }
    return true;
}

} // namespace lark
