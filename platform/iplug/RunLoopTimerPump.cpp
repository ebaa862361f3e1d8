/*
 * Hooks the thread's message pump onto a host run loop's timer, holding a reference to the run
 * loop for the pump's life.
 */
#include "platform/iplug/RunLoopTimerPump.h"

#include "platform/iplug/Timer.h"

namespace iplug {

std::unique_ptr<RunLoopTimerPump> RunLoopTimerPump::Register(IRunLoop& runLoop) {
  std::unique_ptr<RunLoopTimerPump> pump(new RunLoopTimerPump(runLoop));
  if (runLoop.RegisterTimer(static_cast<uint32_t>(kPeriod.count()), pump.get()) != ACF_OK)
    return nullptr;
  return pump;
}

RunLoopTimerPump::RunLoopTimerPump(IRunLoop& runLoop) : mRunLoop(runLoop) {
  mRunLoop.AddRef();
}

RunLoopTimerPump::~RunLoopTimerPump() {
  mRunLoop.UnregisterTimer(this);
  mRunLoop.Release();
}

void RunLoopTimerPump::OnTimer() {
  MessagePump::Pump();
}

} // namespace iplug
