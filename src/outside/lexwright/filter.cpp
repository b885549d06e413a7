/*
 * Passes window registration, visibility and event filtering on to one shared WindowSet, built on
 * first use so that any of the calls may come first.
 */
#include "outside/lexwright/filter.h"

#include "outside/qeskit/window_set.h"

namespace lexwright {

namespace {
qeskit::WindowSet& windows() {
    static qeskit::WindowSet set;
    return set;
}
} // namespace

int LWPreTranslateMessage(QObject* receiver, QEvent* event) {
    return windows().filter(receiver, event);
}
void RegisterWindow(QWidget* window) {
    windows().add(window);
}
void UnregisterWindow(QWidget* window) {
    windows().remove(window);
}
void SetVisibleState(int visible) {
    windows().setVisible(visible != 0);
}

} // namespace lexwright
