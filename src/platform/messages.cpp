#include "platform/messages.h"

#include <QMetaObject>

#include <mutex>

namespace lark {
namespace {

// Qt hands a queued call to the receiver's thread with synchronisation of its
// own that the thread checker cannot see (Qt is not built for it). The call is
// posted under this lock, and run and destroyed only after taking it, which
// makes the hand-over visible: what the checker still reports is a real race.
// Recursive: a moved-from parcel dies on the posting thread while it posts.
std::recursive_mutex& handOverLock() {
    static std::recursive_mutex m;
    return m;
}

class Parcel {
public:
    explicit Parcel(std::function<void()> call) : m_call(std::move(call)) {}
    Parcel(Parcel&& other) noexcept : m_call(std::move(other.m_call)) {}
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;
    ~Parcel() {
        std::lock_guard received(handOverLock());
        m_call = nullptr;
    }
    void operator()() {
        { std::lock_guard received(handOverLock()); }
        if (m_call)
            m_call();
    }

private:
    std::function<void()> m_call;
};

} // namespace

bool PostCall(QObject* receiver, std::function<void()> call) {
    if (!receiver || !call)
        return false;
    // The call becomes an event of the receiver: events of one thread run in
    // the order they were posted, and an object's pending events die with it.
    std::lock_guard posting(handOverLock());
    return QMetaObject::invokeMethod(receiver, Parcel(std::move(call)), Qt::QueuedConnection);
}

} // namespace lark
