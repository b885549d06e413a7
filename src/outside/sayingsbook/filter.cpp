/*
 * Keeps one window set for the process: SYBKShowDlg registers the idiom window in it, and the
 * filter passes each event to it.
 */
#include "outside/sayingsbook/filter.h"

#include "outside/qeskit/window_set.h"

namespace sayingsbook {

namespace {
qeskit::WindowSet& windows() {
    static qeskit::WindowSet set;
    return set;
}
} // namespace

int SYBKPreTranslateMessage(QObject* receiver, QEvent* event) {
    return windows().filter(receiver, event);
}
void RegisterWindow(QWidget* window) {
    windows().add(window);
}
void UnregisterWindow(QWidget* window) {
    windows().remove(window);
}

} // namespace sayingsbook
