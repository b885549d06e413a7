/*
 * Keeps one QTimer per id, made at the first SetTimer for that id and only stopped or restarted
 * after that, and hands the id to one callback at each expiry.
 */
#include "platform/timers.h"

#include <QPointer>
#include <QTimer>

namespace lark {

TimerSet::TimerSet(QObject* owner, Callback onTimer)
    : QObject(owner), m_callback(std::move(onTimer)) {}

TimerSet::~TimerSet() = default;

void TimerSet::SetTimer(TimerId id, int milliseconds) {
    // For a new id this puts a null entry in the map, filled just below.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] {
            if (m_callback)
                m_callback(id);
        });
    }
    // Timers are kept when killed, so that KillTimer inside the callback
    // never deletes the timer that is calling.
    timer->start(std::max(0, milliseconds));
}

bool TimerSet::KillTimer(TimerId id) {
    auto it = m_timers.find(id);
    // A killed id keeps its entry, so finding it is not enough.
    if (it == m_timers.end() || !it->second->isActive())
        return false;
    it->second->stop();
    return true;
}

bool TimerSet::IsActive(TimerId id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

int TimerSet::Interval(TimerId id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive() ? it->second->interval() : -1;
}

} // namespace lark
