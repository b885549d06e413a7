#pragma once
// The command bars of a main window: the menu bar built from the menu table
// of the interface language, toolbars built from command lists (buttons,
// combo boxes and group breaks), the commands' texts, keys and icons in the
// command registry, commands shown only in expanded menus, icon sizes, the
// status bar and the saved bar state. Every control carries its command id,
// so a control is found by id as the frame's code expects.
#include "platform/bars/bar_tables.h"
#include "platform/command_registry.h"
#include "platform/res_string.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
#include <QMenu>
#include <QMenuBar>
class QStatusBar;
class QTimer;
#include <QToolBar>

namespace lark {

// The status bar's own id and its caps-lock and num-lock indicators.
inline constexpr int ID_STATUS_BAR = 59393;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;

class CommandBars : public QObject {
    Q_OBJECT
public:
    // Icon sizes of the three toolbar size settings.
    static constexpr int kSmallIcon = 10;
    static constexpr int kNormalIcon = 16;
    static constexpr int kLargeIcon = 24;
    // Version tag of the saved bar state.
    static constexpr int kStateVersion = 0x4C42;

    CommandBars(QMainWindow* frame, CommandRegistry* commands, int edition, ResLanguage language);
    ~CommandBars() override;

    QMainWindow* Frame() const { return m_frame; }
    CommandRegistry* Commands() const { return m_commands; }

    // Builds the menu bar from a menu of the table and puts it on the frame.
    // False (and nothing changed) when the table has no such menu.
    bool LoadMenuBar(int menuId, const QString& title);
    QMenuBar* MenuBar() const { return m_menuBar; }
    // A pop-up of the menu bar by its position (0 first); null when none.
    QMenu* SubMenu(int index) const;
    // A context menu built from a menu of the table, owned by `parent`. Its
    // entries carry the menu's own texts and run their commands through the
    // registry; each shows its command's state as it is when the menu is
    // built. Null when the table has no such menu.
    QMenu* LoadPopupMenu(int menuId, QWidget* parent);
    // Inserts a menu of the table as a pop-up at `position` of top-level
    // pop-up `subMenu`. False when either is missing.
    bool InsertPopup(int subMenu, int position, int menuId, const QString& title);

    // A control the owner builds itself for (bar, command id); null lets the
    // bars build their default control.
    using ControlFactory = std::function<QWidget*(int barId, int id, QToolBar* bar)>;
    void SetControlFactory(ControlFactory factory) { m_controlFactory = std::move(factory); }

    // Adds a toolbar at the top of the frame (object name "bar<id>") and
    // fills it from the command list of the same id. False when the list is
    // missing; the bar is then not added.
    QToolBar* AddToolBar(int barId, const QString& title);
    // Replaces a bar's controls by those of a list (buttons, boxes, group
    // breaks). False when the list is missing.
    bool LoadToolBar(QToolBar* bar, const QString& listId, int barId = 0);
    QToolBar* ToolBar(int barId) const;
    QList<QToolBar*> ToolBars() const;

    // The control of a command on any bar, hidden ones included: the action
    // of a button or of a box; null when there is none.
    QAction* FindControl(int id) const;
    // The combo box of a command on any bar; null when there is none.
    QComboBox* FindComboBox(int id) const;

    // Defines a command's text, keys, tips and icon in the registry, as the
    // menu tables, the key tables and the string table give them. A key in
    // `menuText` ("\t<key>") is not shown: the key table's is.
    void DefineCommand(int id, const QString& menuText);
    // A menu entry's text for a command with the key the key table gives it
    // in this language and edition ("text\tkey"; the text alone without one).
    QString EntryText(int id, const QString& menuText) const;

    // Commands that menus show only when expanded: after a menu has been
    // open for the delay, or always when full menus are switched on.
    void SetHiddenCommands(const QList<int>& ids);
    QList<int> HiddenCommands() const { return m_hidden; }
    void SetAlwaysShowFullMenus(bool on) { m_alwaysFull = on; }
    void SetShowFullMenusAfterDelay(bool on, int milliseconds = 1500);
    // Makes the toolbars AddToolBar creates (a plain QToolBar without one).
    using ToolBarFactory = std::function<QToolBar*(const QString& title, QWidget* parent)>;
    void SetToolBarFactory(ToolBarFactory factory) { m_toolBarFactory = std::move(factory); }
    // For this long after a menu grew by its hidden entries, clicks in it do
    // nothing: the entry under the pointer may not be the one aimed at.
    static constexpr int kClickGuardMs = 400;
    // Shows the hidden entries of an open menu now.
    void ExpandMenu(QMenu* menu);
    // The entry of a command in the menus (the proxy of a hidden command);
    // null when no menu holds it.
    QAction* MenuEntry(int id) const;

    // Icons of every toolbar.
    void SetIconSize(int pixels);
    int IconSize() const { return m_iconSize; }
    void SetLargeIcons(bool on);
    bool LargeIcons() const { return m_largeIcons; }

    void RedrawCommandBars();
    // Lays the shown toolbars at the top of the frame out in as many rows as
    // the frame's width needs, so that none of them is cut off; runs by
    // itself when the frame is resized or a bar is shown or hidden.
    void WrapToolBars();

    // The bar state (places and visibility of the bars) under a profile name.
    bool SaveState(const QString& name) const;
    bool LoadState(const QString& name);

    // Makes `bar` a status bar with a message field and one indicator per id
    // (ID_INDICATOR_CAPS, ID_INDICATOR_NUM), each 10 pixels wider than its text.
    // False when the status bar cannot be made.
    static bool SetupStatusBar(QStatusBar* bar, const QList<int>& indicators);

signals:
    // Before a pop-up of the menus opens (the owner may prune it).
    void popupAboutToShow(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu(QMenu* menu, const QList<bars::MenuRow>& rows, int& index, int depth);
    void BuildPopupMenu(QMenu* menu, const QList<bars::MenuRow>& rows, int& index, int depth);
    QMenu* NewMenu(const QString& title, QWidget* parent);
    void OnMenuShown(QMenu* menu);
    void OnMenuHidden(QMenu* menu);
    QWidget* MakeBox(const bars::ToolbarEntry& entry, QToolBar* bar);

    QMainWindow* m_frame;
    CommandRegistry* m_commands;
    int m_edition;
    ResLanguage m_language;
    QPointer<QMenuBar> m_menuBar;
    QList<QPointer<QMenu>> m_menus;
    QList<QPointer<QToolBar>> m_bars;
    ControlFactory m_controlFactory;
    ToolBarFactory m_toolBarFactory;
    QList<int> m_hidden;
    QHash<int, QAction*> m_proxies;
    bool m_alwaysFull = false;
    bool m_fullAfterDelay = true;
    int m_fullDelay = 1500;
    QTimer* m_expandTimer = nullptr;
    QTimer* m_wrapTimer = nullptr;
    QPointer<QMenu> m_expandMenu;
    // When a menu last grew by its hidden entries: a click that comes
    // shortly after was aimed at an entry that has moved away since.
    QPointer<QMenu> m_grownMenu;
    QElapsedTimer m_grownAt;
    int m_iconSize = kNormalIcon;
    bool m_largeIcons = false;
};

// Merges the entries of `source` into `destination`. Below the top level a
// separator comes first when the destination has entries; a pop-up of the
// source then becomes a new pop-up of the destination, placed before its
// "Window" or help menu when it has one, else at the end. At the top level a
// pop-up of the source goes into the destination's pop-up of the same name
// ('&' marks ignored) when there is one. The entries are shared, not
// copied. An empty source is merged at once; false when an entry could not
// be added.
bool MergeContextMenu(QMenu* destination, const QMenu* source, bool topLevel);

} // namespace lark
