#include "platform/iplug/Timer.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace iplug {

namespace {

using Clock = Timer::Clock;

struct TimerEntry {
  const Timer::Callback* callback;
  std::uint64_t ownerThread;
  Clock::duration interval;
  Clock::time_point nextDue;
  bool messageQueued;
};

struct TimerList {
  // Recursive, so that a callback (which runs under it) may create and stop timers.
  std::recursive_mutex lock;
  std::uint64_t lastId = 0;
  std::map<std::uint64_t, TimerEntry> entries;
};

TimerList& Timers() {
  static TimerList list;
  return list;
}

// A number per thread that, unlike a thread id, no later thread gets again: a timer of a thread
// that has ended never fires on another.
std::uint64_t CurrentThreadSerial() {
  static std::atomic<std::uint64_t> lastSerial{0};
  thread_local const std::uint64_t serial = lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  return serial;
}

// Timer messages of this thread, by timer identifier. Only this thread posts and reads them.
thread_local std::deque<std::uint64_t> tTimerMessages;

std::uint64_t Register(const Timer::Callback* callback, std::chrono::milliseconds interval) {
  TimerList& timers = Timers();
  const std::lock_guard guard(timers.lock);
  const std::uint64_t id = ++timers.lastId;
  timers.entries.emplace(
      id, TimerEntry{callback, CurrentThreadSerial(), interval, Clock::now() + interval, false});
  return id;
}

} // namespace

Timer::Timer(std::chrono::milliseconds interval, Callback callback)
    : mInterval(interval), mCallback(std::move(callback)), mId(Register(&mCallback, interval)) {}

Timer::~Timer() {
  Stop();
}

void Timer::Stop() {
  TimerList& timers = Timers();
  const std::lock_guard guard(timers.lock);
  timers.entries.erase(mId);
}

int MessagePump::PostDueTimers(Clock::time_point now) {
  TimerList& timers = Timers();
  const std::uint64_t thread = CurrentThreadSerial();
  const std::lock_guard guard(timers.lock);
  int posted = 0;
  for (auto& [id, entry] : timers.entries) {
    if (entry.ownerThread != thread || entry.messageQueued || entry.nextDue > now)
      continue;
    tTimerMessages.push_back(id);
    entry.messageQueued = true;
    entry.nextDue = now + entry.interval;
    ++posted;
  }
  return posted;
}

int MessagePump::DispatchMessages() {
  TimerList& timers = Timers();
  int ran = 0;
  while (!tTimerMessages.empty()) {
    const std::uint64_t id = tTimerMessages.front();
    tTimerMessages.pop_front();
    const std::lock_guard guard(timers.lock);
    const auto found = timers.entries.find(id);
    if (found == timers.entries.end())
      continue;
    found->second.messageQueued = false;
    // The entry may go while its callback runs (the callback may stop its own timer); the
    // callback itself lives in the timer object.
    const Timer::Callback& callback = *found->second.callback;
    callback();
    ++ran;
  }
  return ran;
}

int MessagePump::Pump(Clock::time_point now) {
  PostDueTimers(now);
  return DispatchMessages();
}

std::optional<Clock::time_point> MessagePump::NextDueTime() {
  TimerList& timers = Timers();
  const std::uint64_t thread = CurrentThreadSerial();
  const std::lock_guard guard(timers.lock);
  std::optional<Clock::time_point> earliest;
  for (const auto& [id, entry] : timers.entries) {
    if (entry.ownerThread == thread && (!earliest || entry.nextDue < *earliest))
      earliest = entry.nextDue;
  }
  return earliest;
}

} // namespace iplug
