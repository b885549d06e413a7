#pragma once
// The windows one outside library has opened, and the message filter they
// share: a library takes the messages meant for its own modeless windows
// (Escape closes such a window) and leaves all others to the next filter.
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace qeskit {

class WindowSet {
public:
    void add(QWidget* w) {
        prune();
        m_windows.emplace_back(w);
    }
    void remove(QWidget* w) {
        std::erase_if(m_windows, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
    }
    bool owns(const QObject* receiver) const {
        auto* widget = qobject_cast<const QWidget*>(receiver);
        if (!widget)
            return false;
        const QWidget* top = widget->window();
        for (const auto& p : m_windows)
            if (!p.isNull() && p.data() == top)
                return true;
        return false;
    }
    // Non-zero when the message was taken.
    int filter(QObject* receiver, QEvent* event) {
        if (!event || event->type() != QEvent::KeyPress || !owns(receiver))
            return 0;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return 0;
        static_cast<QWidget*>(receiver)->window()->close();
        return 1;
    }

    // Shows or hides every window of the set.
    void setVisible(bool visible) {
        prune();
        for (const auto& p : m_windows)
            p->setVisible(visible);
    }

private:
    void prune() {
        std::erase_if(m_windows, [](const QPointer<QWidget>& p) { return p.isNull(); });
    }
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace qeskit
