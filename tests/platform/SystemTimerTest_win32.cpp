// The framework's timers as a Windows host drives them: through its own message loop.
#include "platform/iplug/Timer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using iplug::MessagePump;
using iplug::Timer;
using namespace std::chrono_literals;

namespace {

// A host's loop: waits for messages and dispatches them, never through the framework's pump; each
// message keeps it busy for `workPerMessage` besides. Returns the number of timer messages.
int RunHostLoop(std::chrono::milliseconds span, const std::function<bool()>& done,
                std::chrono::milliseconds workPerMessage = 0ms) {
  // Counts every WM_TIMER seen, whichever timer sent it; done is checked before each wait.
  int timerMessages = 0;
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Returns when the span runs out even if done never holds; the wait is given only the time
    // left.
    if (left <= 0ms)
      return timerMessages;
    // Sleeps until any message or input arrives or the time left expires, with no handles to wait
    // on.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      timerMessages += message.message == WM_TIMER;
      TranslateMessage(&message);
      // Dispatching is the only way the framework's timer runs here, since this loop never calls
      // its pump.
      DispatchMessageW(&message);
      // Busy-waits instead of sleeping, so the thread stays occupied after each message, as a
      // loaded host's would.
      for (const auto end = std::chrono::steady_clock::now() + workPerMessage;
           std::chrono::steady_clock::now() < end;) {
      }
    }
  }
  return timerMessages;
}

TEST(SystemTimer, AHostsOwnMessageLoopDrivesTheTimerOnItsThread) {
  int ticks = 0;
  bool elsewhere = false;
  const std::thread::id creator = std::this_thread::get_id();
  Timer timer(20ms, [&] {
    ++ticks;
    elsewhere = elsewhere || std::this_thread::get_id() != creator;
  });
  // Stops once three ticks have run, or after ten seconds.
  RunHostLoop(10s, [&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  // Every callback ran on the creating thread, which is the one running the loop.
  EXPECT_FALSE(elsewhere);
}

TEST(SystemTimer, ABusyHostLoopGetsEveryDueTickNotEverySecond) {
  int ticks = 0;
  Timer timer(20ms, [&] { ++ticks; });
  // Each message costs 3 ms of work on top of dispatching, against a 20 ms interval.
  const int timerMessages = RunHostLoop(
      2s, [] { return false; }, 3ms);
  // About 100 messages come in 2 s, fewer on a loaded machine; each one stands for a due tick.
  EXPECT_GE(timerMessages, 50);
  // At least nine in ten timer messages must yield a callback: with 100 messages, ticks × 10 must
  // reach 900, so at least 90 ticks.
  EXPECT_GE(ticks * 10, timerMessages * 9)
      << ticks << " callbacks for " << timerMessages << " timer messages";
}

TEST(SystemTimer, ATimerStoppedFromAnotherThreadNeverFiresAgain) {
  int ticks = 0;
  Timer timer(10ms, [&] { ++ticks; });
  // Stop is called and finished on another thread before this thread dispatches anything.
  std::thread([&] { timer.Stop(); }).join();
  RunHostLoop(200ms, [] { return false; });
  EXPECT_EQ(ticks, 0);
}

LRESULT CALLBACK CountingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // GWLP_USERDATA holds the address of the test's counter, set after the window is made.
  if (message == WM_APP)
    ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(SystemTimer, ThePumpDispatchesTheThreadsWindowMessagesToo) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &CountingWindow;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"OrvelPumpTestWindow";
  RegisterClassW(&windowClass);
  // HWND_MESSAGE makes a message-only window, which is never shown.
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  int received = 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));
  PostMessageW(window, WM_APP, 0, 0);
  PostMessageW(window, WM_APP, 0, 0);
  // DispatchMessages counts timer runs only; the two posted WM_APP messages are still dispatched
  // to the window.
  EXPECT_EQ(MessagePump::DispatchMessages(), 0) << "no timer ran";
  EXPECT_EQ(received, 2);
  DestroyWindow(window);
}

TEST(SystemTimer, AQuitMessageIsLeftForTheThreadsOwnLoop) {
  // Posts WM_QUIT with exit code 3 before the pump runs.
  PostQuitMessage(3);
  MessagePump::DispatchMessages();
  MSG message;
  // The pump must leave WM_QUIT queued, so the thread's own loop still sees it and its code.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

} // namespace
