#include "platform/iplug/Timer.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "platform/iplug/os/ThreadMessages.h"

namespace iplug {

namespace {

using Clock = Timer::Clock;

struct TimerEntry {
  const Timer::Callback* callback;
  std::uint64_t ownerThread;
  std::uintptr_t systemTimer;
  Clock::duration interval;
  Clock::time_point nextDue;
  bool messageQueued;
  // Callbacks of the timer under way on its thread (a callback may pump messages again).
  int running = 0;
};

struct TimerList {
  // Never held while a callback runs, so that a callback may call anything (the host included).
  std::mutex lock;
  // Signalled whenever a callback ends, for a Stop() that waits for one.
  std::condition_variable callbackEnded;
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

// The timer's first tick after both `now` and the tick `due`: a late dispatch keeps the timer's
// schedule, and ticks missed altogether are dropped rather than run in a burst.
Clock::time_point NextTick(Clock::time_point due, Clock::duration interval, Clock::time_point now) {
  if (now < due)
    return due + interval;
  return due + interval * ((now - due) / interval + 1);
}

// Callbacks run on this thread so far, so that a dispatch can count its own.
thread_local int tCallbacksRun = 0;

// Runs the entry's callback with the list's lock let go meanwhile. The entry may go while its
// callback runs (the callback may stop its own timer); the callback itself lives in the timer
// object, which Stop() keeps alive until the callback has ended.
void RunCallback(std::unique_lock<std::mutex>& hold, std::uint64_t id, TimerEntry& entry) {
  const Timer::Callback& callback = *entry.callback;
  ++entry.running;
  ++tCallbacksRun;
  hold.unlock();
  callback();
  hold.lock();
  TimerList& timers = Timers();
  const auto found = timers.entries.find(id);
  if (found != timers.entries.end())
    --found->second.running;
  timers.callbackEnded.notify_all();
}

void OnTimerMessage(std::uint64_t id) {
  TimerList& timers = Timers();
  std::unique_lock hold(timers.lock);
  const auto found = timers.entries.find(id);
  if (found == timers.entries.end())
    return;
  found->second.messageQueued = false;
  RunCallback(hold, id, found->second);
}

// The system's own timer of a framework timer fired on its thread, which is dispatching messages;
// the framework's schedule decides whether the timer is due.
void OnSystemTimer(std::uintptr_t systemTimer) {
  TimerList& timers = Timers();
  const std::uint64_t thread = CurrentThreadSerial();
  std::unique_lock hold(timers.lock);
  for (auto& [id, entry] : timers.entries) {
    if (entry.ownerThread != thread || entry.systemTimer != systemTimer)
      continue;
    // The system's timer keeps a clock of its own, so its message may come a little before ours
    // says the tick is due; it still stands for that tick.
    const Clock::time_point now = Clock::now();
    if (entry.nextDue - entry.interval / 2 > now)
      return;
    entry.nextDue = NextTick(entry.nextDue, entry.interval, now);
    RunCallback(hold, id, entry);
    return;
  }
  hold.unlock();
  // A timer stopped from another thread, which could not stop the system's timer of this one.
  os::StopSystemTimer(systemTimer);
}

std::uint64_t Register(const Timer::Callback* callback, std::chrono::milliseconds interval) {
  TimerList& timers = Timers();
  const std::lock_guard guard(timers.lock);
  const std::uint64_t id = ++timers.lastId;
  timers.entries.emplace(id, TimerEntry{callback, CurrentThreadSerial(),
                                        os::StartSystemTimer(interval, &OnSystemTimer), interval,
                                        Clock::now() + interval, false});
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
  std::unique_lock hold(timers.lock);
  auto found = timers.entries.find(mId);
  if (found == timers.entries.end())
    return;
  if (found->second.ownerThread == CurrentThreadSerial()) {
    // On its own thread a running callback is this call's caller, or waits below it.
    os::StopSystemTimer(found->second.systemTimer);
  } else {
    timers.callbackEnded.wait(hold, [&] {
      found = timers.entries.find(mId);
      return found == timers.entries.end() || found->second.running == 0;
    });
    if (found == timers.entries.end())
      return;
  }
  timers.entries.erase(found);
}

int MessagePump::PostDueTimers(Clock::time_point now) {
  TimerList& timers = Timers();
  const std::uint64_t thread = CurrentThreadSerial();
  const std::lock_guard guard(timers.lock);
  int posted = 0;
  for (auto& [id, entry] : timers.entries) {
    if (entry.ownerThread != thread || entry.messageQueued || entry.nextDue > now)
      continue;
    os::PostTimerMessage(id);
    entry.messageQueued = true;
    entry.nextDue = NextTick(entry.nextDue, entry.interval, now);
    ++posted;
  }
  return posted;
}

int MessagePump::DispatchMessages() {
  const int before = tCallbacksRun;
  os::DispatchThreadMessages(&OnTimerMessage);
  return tCallbacksRun - before;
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
