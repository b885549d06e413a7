#pragma once
// The tables behind the command bars: menus and keys per interface language,
// the toolbar command lists per edition and the glyphs of our own icons. They
// are compiled into the program (res/menus, res/accelerators, res/toolbars,
// res/icons).
#include "platform/res_string.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lark::bars {

struct MenuRow {
    enum Kind { Command, Popup, Separator };
    int depth = 0;
    Kind kind = Command;
    int id = 0;   // command id (Command rows)
    QString text; // without a key: the key tables give those
};

struct ToolbarEntry {
    enum Kind { Button, Separator, Combo, EditCombo, ColorBox };
    Kind kind = Button;
    int id = 0;
    int width = 0; // pixels, for boxes
};

// The rows of one menu for an edition (0 full, 1 middle, 2 basic), in order.
// Empty when the language table has no such menu.
QList<MenuRow> MenuRows(int menuId, ResLanguage language, int edition);
bool HasMenu(int menuId, ResLanguage language);

// A toolbar or command list ("206", "227", "219", "212", "classic-main",
// "hidden", ...) for an edition; empty when there is none.
QList<ToolbarEntry> ToolbarList(const QString& listId, int edition);
// The command ids of a list, group breaks left out.
QList<int> ToolbarCommands(const QString& listId, int edition);

// The keys of a command in a language's key table that are bound to it.
QList<QKeySequence> Accelerators(int commandId, ResLanguage language, int edition);
// The key a menu entry of the command shows: its first row in the key table,
// a key the text windows handle themselves included; empty when it has none.
// The key tables are the one source of the keys menus show: menu texts carry
// none.
QKeySequence MenuKey(int commandId, ResLanguage language, int edition);
// The same as the menus write it, in the language of Qt's own translation.
QString MenuKeyText(int commandId, ResLanguage language, int edition);
// Every command id that has a key bound to it in the table.
QList<int> AcceleratorCommands(ResLanguage language, int edition);

// The icon of a command id or a name ("frame"): the icon theme's picture where
// the table names one and the theme is installed, else our own glyph on a
// light tile, drawn at 10, 16, 24 and 32 pixels.
QIcon CommandIcon(const QString& key);
QIcon CommandIcon(int commandId);
bool HasOwnIcon(const QString& key);
// The icon-theme name the table gives a command (empty: a glyph only).
QString IconThemeName(const QString& key);

// Whether the program carries a resource ("menu:2", "toolbar:206",
// "list:classic-main", "statusbar", "bitmap:NAME", ...): the program hands
// in AllResourcesPresent (also what an empty function means); another front
// end its own.
using ResourcePresence = std::function<bool(const QString& name)>;
void SetResourcePresence(ResourcePresence presence);
bool AllResourcesPresent(const QString& name);
bool IsResourceMissing(const QString& name);

} // namespace lark::bars
