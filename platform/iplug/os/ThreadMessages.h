#pragma once

#include <chrono>
#include <cstdint>

// The calling thread's message queue as the framework's timers use it. On Windows it is the
// thread's Win32 message queue, and each framework timer also holds a thread timer of the system
// (SetTimer), so that whatever message loop the thread runs, a host's own included, drives it.
// Elsewhere it is a queue of the framework's own, which only MessagePump empties.
namespace iplug::os {

using TimerMessageHandler = void (*)(std::uint64_t timerId);
using SystemTimerHandler = void (*)(std::uintptr_t systemTimer);

// Queues a message naming a framework timer on the calling thread's queue.
void PostTimerMessage(std::uint64_t timerId);
// Delivers every message waiting for the calling thread, in order: the framework's timer messages
// to `onTimerMessage`, the system's own messages to their windows and timer procedures, except the
// messages of the framework's system timers, which only other message loops deliver.
void DispatchThreadMessages(TimerMessageHandler onTimerMessage);

// A periodic system timer of the calling thread; `onFire` runs on it when its message is
// dispatched. 0 where the system has no thread timers.
std::uintptr_t StartSystemTimer(std::chrono::milliseconds interval, SystemTimerHandler onFire);
// Only on the thread that started it.
void StopSystemTimer(std::uintptr_t systemTimer);

} // namespace iplug::os
