#include "platform/iplug/os/ThreadMessages.h"

#include <windows.h>

#include <atomic>

namespace iplug::os {

namespace {

// A message of our own, so that it never meets another program's thread messages.
UINT TimerMessage() {
  static const UINT message = RegisterWindowMessageW(L"IPlugTimerMessage");
  return message;
}

// Every system timer of the framework reports to the same place.
std::atomic<SystemTimerHandler> gOnSystemTimer{nullptr};

void CALLBACK OnSystemTimer(HWND /*window*/, UINT /*message*/, UINT_PTR systemTimer, DWORD /*time*/) {
  if (const SystemTimerHandler handler = gOnSystemTimer.load(std::memory_order_acquire))
    handler(systemTimer);
}

} // namespace

void PostTimerMessage(std::uint64_t timerId) {
  PostThreadMessageW(GetCurrentThreadId(), TimerMessage(), static_cast<WPARAM>(timerId), 0);
}

void DispatchThreadMessages(TimerMessageHandler onTimerMessage) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The thread's own loop is the one to end.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (message.hwnd == nullptr && message.message == TimerMessage()) {
      onTimerMessage(static_cast<std::uint64_t>(message.wParam));
      continue;
    }
    // Under this pump the framework's own schedule, with the clock it was given, says which timers
    // are due; the system's timers are for the loops of others.
    if (message.hwnd == nullptr && message.message == WM_TIMER &&
        message.lParam == reinterpret_cast<LPARAM>(&OnSystemTimer))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::uintptr_t StartSystemTimer(std::chrono::milliseconds interval, SystemTimerHandler onFire) {
  gOnSystemTimer.store(onFire, std::memory_order_release);
  return SetTimer(nullptr, 0, static_cast<UINT>(interval.count()), &OnSystemTimer);
}

void StopSystemTimer(std::uintptr_t systemTimer) {
  if (systemTimer != 0)
    KillTimer(nullptr, systemTimer);
}

} // namespace iplug::os
