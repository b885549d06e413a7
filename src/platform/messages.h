#pragma once
// Posted messages become queued calls: the call runs later on the receiver's
// thread, after every call posted before it. A call to a receiver that is
// destroyed before the call runs is dropped.
#include <QObject>

#include <functional>

namespace lark {

// Posts `call` to run in the event loop of `receiver`'s thread. Returns false
// (and drops the call) when there is no receiver.
bool PostCall(QObject* receiver, std::function<void()> call);

} // namespace lark
