/*
 * Keeps one replaceable function for the whole program and sends each RunPopupMenu call through
 * it, or to ExecPopupMenu when it is empty.
 */
#include "platform/popup_menu.h"

#include <QApplication>
#include <QMenu>

#include <utility>

namespace lark {

namespace {

PopupMenuFunction& popupMenuFunction() {
    static PopupMenuFunction function;
    return function;
}

} // namespace

PopupMenuFunction SetPopupMenuFunction(PopupMenuFunction function) {
    return std::exchange(popupMenuFunction(), std::move(function));
}

void ExecPopupMenu(QMenu* menu, const QPoint& globalPos) {
    // Override cursors form a stack: this push needs the matching restore once exec() has
    // returned, or the arrow would stay.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    menu->exec(globalPos);
    QApplication::restoreOverrideCursor();
}

void RunPopupMenu(QMenu* menu, const QPoint& globalPos) {
    if (const PopupMenuFunction& function = popupMenuFunction())
        function(menu, globalPos);
    else
        ExecPopupMenu(menu, globalPos);
}

} // namespace lark
