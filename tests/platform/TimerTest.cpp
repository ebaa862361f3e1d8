#include "platform/iplug/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "tests/Latch.h"

using iplug::MessagePump;
using iplug::Timer;
using namespace std::chrono_literals;

namespace {

using Clock = Timer::Clock;

// Far enough ahead that every timer is due, whenever it was created.
Clock::time_point Later() {
  return Clock::now() + 1h;
}

TEST(Timer, FiresOnceEachIntervalWhenItsThreadPumps) {
  int ticks = 0;
  const Clock::time_point beforeCreation = Clock::now();
  Timer timer(20ms, [&] { ++ticks; });

  EXPECT_EQ(MessagePump::Pump(beforeCreation + 20ms - 1ns), 0);
  const Clock::time_point first = *MessagePump::NextDueTime();
  EXPECT_EQ(MessagePump::Pump(first), 1);
  EXPECT_EQ(MessagePump::Pump(first), 0);
  EXPECT_EQ(MessagePump::Pump(first + 20ms - 1ns), 0);
  EXPECT_EQ(MessagePump::Pump(first + 20ms), 1);
  EXPECT_EQ(ticks, 2);
}

TEST(Timer, ALatePumpKeepsTheScheduleAndDropsTicksMissedAltogether) {
  int ticks = 0;
  Timer timer(20ms, [&] { ++ticks; });
  const Clock::time_point first = *MessagePump::NextDueTime();

  EXPECT_EQ(MessagePump::Pump(first + 5ms), 1);
  EXPECT_EQ(MessagePump::NextDueTime(), first + 20ms) << "not one interval after the late pump";
  EXPECT_EQ(MessagePump::Pump(first + 20ms), 1);
  // Three ticks late: one run, next due at the tick after the pump.
  EXPECT_EQ(MessagePump::Pump(first + 85ms), 1);
  EXPECT_EQ(MessagePump::Pump(first + 85ms), 0);
  EXPECT_EQ(MessagePump::NextDueTime(), first + 100ms);
  EXPECT_EQ(ticks, 3);
}

TEST(Timer, NeverFiresFromAnotherThreadsPump) {
  int ticks = 0;
  Timer timer(20ms, [&] { ++ticks; });
  std::thread other([] {
    EXPECT_EQ(MessagePump::PostDueTimers(Later()), 0);
    EXPECT_EQ(MessagePump::DispatchMessages(), 0);
    EXPECT_FALSE(MessagePump::NextDueTime());
  });
  other.join();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(MessagePump::Pump(Later()), 1);
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, ATimerOfAnotherThreadRunsOnThatThread) {
  std::thread::id callbackThread;
  std::thread::id creatorThread;
  std::thread other([&] {
    creatorThread = std::this_thread::get_id();
    Timer timer(20ms, [&] { callbackThread = std::this_thread::get_id(); });
    EXPECT_EQ(MessagePump::Pump(Later()), 1);
  });
  other.join();
  EXPECT_EQ(MessagePump::Pump(Later()), 0);
  EXPECT_EQ(callbackThread, creatorThread);
}

TEST(Timer, DueTimersPostOneMessageUntilItIsDispatched) {
  int ticks = 0;
  Timer timer(20ms, [&] { ++ticks; });
  EXPECT_EQ(MessagePump::PostDueTimers(Later()), 1);
  EXPECT_EQ(MessagePump::PostDueTimers(Later() + 1h), 0);
  EXPECT_EQ(MessagePump::DispatchMessages(), 1);
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, AQueuedMessageOfADestroyedTimerDoesNothing) {
  int oldTicks = 0;
  auto timer = std::make_unique<Timer>(20ms, [&] { ++oldTicks; });
  ASSERT_EQ(MessagePump::PostDueTimers(Later()), 1);
  timer.reset();
  // A new timer may take the old one's memory; the queued message must still not reach it.
  int newTicks = 0;
  timer = std::make_unique<Timer>(1h, [&] { ++newTicks; });
  EXPECT_EQ(MessagePump::DispatchMessages(), 0);
  EXPECT_EQ(oldTicks, 0);
  EXPECT_EQ(newTicks, 0);
}

TEST(Timer, AStoppedTimerIsNoLongerDue) {
  int ticks = 0;
  Timer timer(20ms, [&] { ++ticks; });
  timer.Stop();
  timer.Stop();
  EXPECT_EQ(MessagePump::Pump(Later()), 0);
  EXPECT_FALSE(MessagePump::NextDueTime());
  EXPECT_EQ(ticks, 0);
}

TEST(Timer, ACallbackMayStopItsOwnTimerAndCreateAnother) {
  int ticks = 0;
  std::unique_ptr<Timer> created;
  Timer timer(20ms, [&] {
    ++ticks;
    timer.Stop();
    created = std::make_unique<Timer>(20ms, [] {});
  });
  EXPECT_EQ(MessagePump::Pump(Later()), 1);
  EXPECT_EQ(MessagePump::PostDueTimers(Later()), 1); // only the created one
  EXPECT_EQ(MessagePump::DispatchMessages(), 1);
  EXPECT_EQ(ticks, 1);
}

// A callback runs without the timer list's lock: it may wait for another thread that makes a
// timer, as a host may make an instance while the editor's timer tells it the view's size.
TEST(Timer, ACallbackMayWaitForAnotherThreadThatMakesATimer) {
  bool made = false;
  Timer timer(20ms, [&] {
    std::thread other([&] {
      const Timer another(20ms, [] {});
      made = true;
    });
    other.join();
  });
  EXPECT_EQ(MessagePump::Pump(Later()), 1);
  EXPECT_TRUE(made);
}

TEST(Timer, StopWaitsForARunningCallback) {
  orvel_test::Latch callbackEntered(1);
  std::promise<void> stopReturned;
  std::future<void> stopReturnedSeen = stopReturned.get_future();
  std::atomic<bool> callbackFinished{false};
  bool stopReturnedDuringCallback = false;
  Timer timer(20ms, [&] {
    callbackEntered.count_down();
    // A correct Stop() cannot return now, so this wait always times out; it only bounds the
    // time a broken Stop() has to show itself.
    stopReturnedDuringCallback = stopReturnedSeen.wait_for(100ms) == std::future_status::ready;
    callbackFinished = true;
  });
  std::thread stopper([&] {
    callbackEntered.wait();
    timer.Stop();
    EXPECT_TRUE(callbackFinished);
    stopReturned.set_value();
  });
  EXPECT_EQ(MessagePump::Pump(Later()), 1);
  stopper.join();
  EXPECT_FALSE(stopReturnedDuringCallback);
  EXPECT_EQ(MessagePump::Pump(Later()), 0);
}

TEST(Timer, NextDueTimeIsTheCallingThreadsEarliestTimer) {
  EXPECT_FALSE(MessagePump::NextDueTime());
  const Clock::time_point beforeCreation = Clock::now();
  Timer slow(1h, [] {});
  Timer fast(20ms, [] {});
  const Clock::time_point afterCreation = Clock::now();
  const auto due = MessagePump::NextDueTime();
  ASSERT_TRUE(due);
  EXPECT_GE(*due, beforeCreation + 20ms);
  EXPECT_LE(*due, afterCreation + 20ms);

  const Clock::time_point now = afterCreation + 20ms;
  EXPECT_EQ(MessagePump::Pump(now), 1);
  EXPECT_EQ(MessagePump::NextDueTime(), *due + 20ms) << "the tick after the pump, on the schedule";
}

} // namespace
