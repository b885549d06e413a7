#pragma once
// Timers by numeric id for one owner, as a window keeps them: SetTimer(id, ms)
// arms a repeating timer (re-arming an id replaces its interval and restarts
// it), KillTimer(id) stops it, and every expiry calls the callback with the id.
#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace lark {

using TimerId = quint32;

class TimerSet : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(TimerId)>;

    // The set dies with `owner`, taking its timers with it.
    TimerSet(QObject* owner, Callback onTimer);
    ~TimerSet() override;

    void SetTimer(TimerId id, int milliseconds);
    // False when the id was not armed. Safe inside the callback.
    bool KillTimer(TimerId id);
    bool IsActive(TimerId id) const;
    int Interval(TimerId id) const; // -1 when not armed

private:
    Callback m_callback;
    std::map<TimerId, QTimer*> m_timers;
};

} // namespace lark
