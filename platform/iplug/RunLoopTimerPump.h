#pragma once

#include <chrono>
#include <memory>

#include "platform/iplug/RunLoop.h"

namespace iplug {

// Fires the framework's timers under a host's run loop: one periodic handler that pumps the
// messages of the run loop's thread (MessagePump), so that every timer of that thread, each
// instance's 20 ms timer included, runs there. Timers of other threads stay theirs and never run
// here. Made, used and destroyed on the run loop's thread.
class RunLoopTimerPump final : private ITimerHandler {
public:
  // Half the instance timer's interval, so a due timer waits at most that long.
  static constexpr std::chrono::milliseconds kPeriod{10};

  // Null when the run loop refuses the handler.
  static std::unique_ptr<RunLoopTimerPump> Register(IRunLoop& runLoop);
  // Unregisters the handler and lets go of the run loop.
  ~RunLoopTimerPump();
  RunLoopTimerPump(const RunLoopTimerPump&) = delete;
  RunLoopTimerPump& operator=(const RunLoopTimerPump&) = delete;

private:
  explicit RunLoopTimerPump(IRunLoop& runLoop);
  void OnTimer() override;

  IRunLoop& mRunLoop;
};

} // namespace iplug
