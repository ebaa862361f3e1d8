#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace iplug {

// A periodic timer of the thread that creates it, like a Windows thread timer: it fires only
// while that thread dispatches its messages, never on another thread. On Windows it is backed by
// one (SetTimer), so a host's own message loop drives it; under MessagePump, and everywhere else,
// the framework's schedule with MessagePump's clock does.
//
// Every timer is registered in one process-wide timer list. Stop() on another thread waits for a
// running callback of the timer to finish; a callback runs without the list's lock, so it may
// create or stop timers, even its own, and call anything, the host included. A callback must not
// destroy its own timer.
class Timer {
public:
  using Clock = std::chrono::steady_clock;
  using Callback = std::function<void()>;

  // Registers the timer for the calling thread; it is first due one interval from now.
  Timer(std::chrono::milliseconds interval, Callback callback);
  // Stops the timer.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Removes the timer from the list, waiting for a callback that is running on another thread.
  // A timer message already queued for it does nothing. Stopping again does nothing.
  void Stop();

  std::chrono::milliseconds Interval() const { return mInterval; }

private:
  const std::chrono::milliseconds mInterval;
  const Callback mCallback;
  const std::uint64_t mId;
};

// The calling thread's message queue of timer messages (on Windows the thread's Win32 queue). Each
// thread has its own queue; a message names a timer by an identifier that is never reused, so a
// message of a stopped timer is inert. The clock is a parameter so that tests can drive timers
// deterministically.
class MessagePump {
public:
  using Clock = Timer::Clock;

  MessagePump() = delete;

  // Queues one message for every timer of the calling thread that is due at `now` and has none
  // queued yet; each of them is next due at its first tick after `now` (its ticks are one interval
  // apart from its creation on; a tick missed altogether is dropped). Returns the number queued.
  static int PostDueTimers(Clock::time_point now = Clock::now());
  // Runs the queued messages of the calling thread; on Windows every other waiting message is
  // dispatched too. Returns the number of timer
  // callbacks that ran.
  static int DispatchMessages();
  // PostDueTimers(now), then DispatchMessages().
  static int Pump(Clock::time_point now = Clock::now());
  // When the calling thread's earliest timer is next due; none when the thread has no timer.
  static std::optional<Clock::time_point> NextDueTime();
};

} // namespace iplug
