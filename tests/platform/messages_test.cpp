/*
 * Checks two ways of running code later on the event loop: PostCall, which queues a function for a
 * receiver object, and TimerSet, which hands one callback the id of the timer that fired. Nothing
 * runs until the loop turns, so the tests set up their calls and timers first and then wait before
 * they look at what was recorded.
 */
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/timers.h"

using namespace lark;

TEST(PostCall, KeepsOrderRunsLaterAndDropsForDestroyedReceiver) {
    std::vector<int> order;
    QObject a, b;
    auto* doomed = new QObject;
    EXPECT_TRUE(PostCall(&a, [&] {
        order.push_back(1);
        PostCall(&a, [&] { order.push_back(5); }); // posted while running: after the rest
    }));
    EXPECT_TRUE(PostCall(&b, [&] { order.push_back(2); }));
    EXPECT_TRUE(PostCall(doomed, [&] { order.push_back(99); }));
    EXPECT_TRUE(PostCall(&a, [&] { order.push_back(3); }));
    EXPECT_TRUE(PostCall(&b, [&] { order.push_back(4); }));
    EXPECT_FALSE(PostCall(nullptr, [] {}));
    EXPECT_TRUE(order.empty()) << "nothing runs inside the post";
    // The receiver goes while its call is still queued, so 99 must not appear in the order.
    delete doomed;
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() >= 5; }, 2000));
    // The wait ends at five entries; one more round gives a stray 99 or a repeated call the chance
    // to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(TimerSet, ByIdRearmReplacesKillInsideCallback) {
    QObject owner;
    std::vector<TimerId> fired;
    TimerSet* timers = nullptr;
    timers = new TimerSet(&owner, [&](TimerId id) {
        fired.push_back(id);
        timers->KillTimer(id); // fire once, as the start-up timer does
    });
    timers->SetTimer(999666999, 5000);
    timers->SetTimer(999666999, 10); // re-arm: the short interval replaces the long one
    timers->SetTimer(1401, 20);
    timers->SetTimer(1400, 10);
    EXPECT_EQ(timers->Interval(999666999), 10);
    EXPECT_TRUE(timers->KillTimer(1400));
    EXPECT_FALSE(timers->KillTimer(1400)) << "already stopped";
    EXPECT_FALSE(timers->KillTimer(7)) << "never armed";

    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() >= 2; }, 2000));
    // 60 ms is longer than both remaining intervals, 10 and 20, so a timer that the callback
    // failed to stop would fire again and lengthen the list.
    QTest::qWait(60);
    EXPECT_EQ(fired, (std::vector<TimerId>{999666999, 1401}));
    EXPECT_FALSE(timers->IsActive(999666999));

    // Repeating until killed.
    int ticks = 0;
    TimerSet repeating(nullptr, [&](TimerId) { ++ticks; });
    repeating.SetTimer(1, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
    repeating.KillTimer(1);
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}
