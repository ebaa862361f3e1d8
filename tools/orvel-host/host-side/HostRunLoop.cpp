/*
 * Runs the host's view-thread loop. Registrations add entries to a descriptor list or a timer
 * list, each stamped with a fresh id from one counter. RunOnce waits in poll(2) until a descriptor
 * is ready or the earliest timer is due, then calls the handlers of ready descriptors and due
 * timers. Every mutating call and RunOnce first checks that it runs on the creating thread.
 * Because handlers may change the lists while they run, RunOnce works from snapshots and finds
 * each entry again by id before calling it.
 */
#include "tools/orvel-host/host-side/HostRunLoop.h"

#include <poll.h>

#include <algorithm>

namespace orvel::host {

HostRunLoop::HostRunLoop() : mOwner(std::this_thread::get_id()) {}

acfResult HostRunLoop::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_IACFUnknown || iid == iplug::IID_IRunLoop)
    return HandOut(static_cast<iplug::IRunLoop*>(this), out);
  return NoInterface(out);
}

// One handler may watch several descriptors, and one descriptor may have several handlers; only an
// exact repeat of a pair is refused.
acfResult HostRunLoop::RegisterFd(int fd, iplug::IFdHandler* handler) {
  if (!OnOwnThread())
    return ACF_E_UNEXPECTED;
  if (!handler)
    return ACF_E_POINTER;
  const bool known = std::any_of(mFds.begin(), mFds.end(), [&](const FdEntry& entry) {
    return entry.fd == fd && entry.handler == handler;
  });
  if (fd < 0 || known)
    return ACF_E_INVALIDARG;
  mFds.push_back({++mLastId, fd, handler});
  return ACF_OK;
}

acfResult HostRunLoop::UnregisterFd(iplug::IFdHandler* handler) {
  if (!OnOwnThread())
    return ACF_E_UNEXPECTED;
  // Removes every descriptor the handler watches; ACF_FALSE means it watched none.
  const auto removed = std::erase_if(mFds, [&](const FdEntry& entry) { return entry.handler == handler; });
  return removed ? ACF_OK : ACF_FALSE;
}

acfResult HostRunLoop::RegisterTimer(uint32_t periodMs, iplug::ITimerHandler* handler) {
  if (!OnOwnThread())
    return ACF_E_UNEXPECTED;
  if (!handler)
    return ACF_E_POINTER;
  const bool known = std::any_of(mTimers.begin(), mTimers.end(),
                                 [&](const TimerEntry& entry) { return entry.handler == handler; });
  // Each handler gets one timer. A 16 ms timer registered now first fires 16 ms later, not at
  // once.
  if (periodMs == 0 || known)
    return ACF_E_INVALIDARG;
  const Clock::duration period = std::chrono::milliseconds(periodMs);
  mTimers.push_back({++mLastId, handler, period, Clock::now() + period});
  return ACF_OK;
}

acfResult HostRunLoop::UnregisterTimer(iplug::ITimerHandler* handler) {
  if (!OnOwnThread())
    return ACF_E_UNEXPECTED;
  const auto removed =
      std::erase_if(mTimers, [&](const TimerEntry& entry) { return entry.handler == handler; });
  return removed ? ACF_OK : ACF_FALSE;
}

const HostRunLoop::FdEntry* HostRunLoop::FindFd(std::uint64_t id) const {
  const auto found =
      std::find_if(mFds.begin(), mFds.end(), [&](const FdEntry& entry) { return entry.id == id; });
  return found == mFds.end() ? nullptr : &*found;
}

HostRunLoop::TimerEntry* HostRunLoop::FindTimer(std::uint64_t id) {
  const auto found =
      std::find_if(mTimers.begin(), mTimers.end(), [&](const TimerEntry& entry) { return entry.id == id; });
  return found == mTimers.end() ? nullptr : &*found;
}

int HostRunLoop::RunOnce(std::chrono::milliseconds timeout) {
  if (!OnOwnThread())
    return 0;
  // A negative timeout counts as zero, and the earliest timer shortens the wait. For example, a
  // 100 ms timeout with a timer due in 30 ms waits 30 ms.
  Clock::time_point wake = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  for (const TimerEntry& timer : mTimers)
    wake = std::min(wake, timer.due);
  // Rounded up so that poll does not wake just before the timer is due. An overdue timer gives a
  // negative wait, which is clamped to 0 below.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());

  // Handlers may register and unregister while they run: work from copies, look each one up again.
  const std::vector<FdEntry> watched = mFds;
  std::vector<pollfd> polled;
  for (const FdEntry& entry : watched)
    polled.push_back({entry.fd, POLLIN, 0});
  const int ready =
      poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(wait.count(), 0)));

  int ran = 0;
  // When poll reports nothing ready (0, or -1 on error), no descriptor handler runs and only
  // timers are checked.
  for (std::size_t i = 0; ready > 0 && i < polled.size(); ++i) {
    const short events = polled[i].revents;
    // An invalid descriptor is removed by id without calling its handler.
    if (events & POLLNVAL) {
      std::erase_if(mFds, [&](const FdEntry& entry) { return entry.id == watched[i].id; });
    } else if ((events & (POLLIN | POLLHUP | POLLERR)) && FindFd(watched[i].id)) {
      watched[i].handler->OnFdReady(watched[i].fd);
      ++ran;
    }
  }

  const Clock::time_point now = Clock::now();
  // Due timers are collected by id before any handler runs, so handlers that register or
  // unregister timers cannot disturb the walk.
  std::vector<std::uint64_t> due;
  for (const TimerEntry& timer : mTimers)
    if (timer.due <= now)
      due.push_back(timer.id);
  for (const std::uint64_t id : due) {
    TimerEntry* timer = FindTimer(id);
    if (!timer)
      continue;
    // No catching up after a late turn: the next one is a whole period away.
    timer->due = now + timer->period;
    timer->handler->OnTimer();
    ++ran;
  }
  return ran;
}

// The deadline is fixed once at the start. Each turn waits at most what is left, and when time
// runs out, done is asked once more for the result.
bool HostRunLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!done()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return done();
    RunOnce(left);
  }
  return true;
}

} // namespace orvel::host
