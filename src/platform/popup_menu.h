#pragma once
// How a context menu runs: the program hands in ExecPopupMenu, which shows
// the menu at the point and waits for the user's choice; another front end
// (or a test) hands in its own.
#include <QPoint>

#include <functional>

class QMenu;

namespace lark {

using PopupMenuFunction = std::function<void(QMenu* menu, const QPoint& globalPos)>;
// Returns the function in use before; an empty function means ExecPopupMenu.
PopupMenuFunction SetPopupMenuFunction(PopupMenuFunction function);
// The menu at globalPos, modal, with the arrow cursor.
void ExecPopupMenu(QMenu* menu, const QPoint& globalPos);
// Runs `menu` through the function handed in.
void RunPopupMenu(QMenu* menu, const QPoint& globalPos);

} // namespace lark
