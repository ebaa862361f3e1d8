#include "platform/iplug/os/ThreadMessages.h"

#include <deque>

namespace iplug::os {

namespace {

// Only the owning thread posts and reads its queue.
thread_local std::deque<std::uint64_t> tTimerMessages;

} // namespace

void PostTimerMessage(std::uint64_t timerId) {
  tTimerMessages.push_back(timerId);
}

void DispatchThreadMessages(TimerMessageHandler onTimerMessage) {
  while (!tTimerMessages.empty()) {
    const std::uint64_t timerId = tTimerMessages.front();
    tTimerMessages.pop_front();
    onTimerMessage(timerId);
  }
}

std::uintptr_t StartSystemTimer(std::chrono::milliseconds /*interval*/, SystemTimerHandler /*onFire*/) {
  return 0;
}

void StopSystemTimer(std::uintptr_t /*systemTimer*/) {}

} // namespace iplug::os
