#include "platform/messages.h"

#include <QMetaObject>

namespace lark {

bool PostCall(QObject* receiver, std::function<void()> call) {
    if (!receiver || !call)
        return false;
    // The call becomes an event of the receiver: events of one thread run in
    // the order they were posted, and an object's pending events die with it.
    return QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

} // namespace lark
