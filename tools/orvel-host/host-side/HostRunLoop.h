#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/iplug/RunLoop.h"
#include "tools/orvel-host/host-side/HostUnknown.h"

namespace orvel::host {

// The run loop of the host's view thread: poll(2) over the registered descriptors, and timers.
// It belongs to the thread that creates it; registrations from any other thread are refused, and
// only that thread runs it. A descriptor that poll finds invalid is dropped.
class HostRunLoop final : public iplug::IRunLoop {
public:
  using Clock = std::chrono::steady_clock;

  HostRunLoop();
  HostRunLoop(const HostRunLoop&) = delete;
  HostRunLoop& operator=(const HostRunLoop&) = delete;

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }

  acfResult RegisterFd(int fd, iplug::IFdHandler* handler) override;
  acfResult UnregisterFd(iplug::IFdHandler* handler) override;
  acfResult RegisterTimer(uint32_t periodMs, iplug::ITimerHandler* handler) override;
  acfResult UnregisterTimer(iplug::ITimerHandler* handler) override;

  // Waits at most `timeout` for a ready descriptor or the earliest timer, then runs every ready
  // descriptor's handler and every due timer once. Returns the number of handlers run.
  int RunOnce(std::chrono::milliseconds timeout);
  // Runs until `done` answers true (asked before every wait) or `timeout` has passed; returns the
  // last answer.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  std::size_t FdCount() const { return mFds.size(); }
  std::size_t TimerCount() const { return mTimers.size(); }
  // The references the module holds.
  int32_t References() const { return mReferences.Count(); }

private:
  struct FdEntry {
    std::uint64_t id;
    int fd;
    iplug::IFdHandler* handler;
  };
  struct TimerEntry {
    std::uint64_t id;
    iplug::ITimerHandler* handler;
    Clock::duration period;
    Clock::time_point due;
  };

  bool OnOwnThread() const { return std::this_thread::get_id() == mOwner; }
  const FdEntry* FindFd(std::uint64_t id) const;
  TimerEntry* FindTimer(std::uint64_t id);

  const std::thread::id mOwner;
  std::uint64_t mLastId = 0;
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
  HostReferenceCount mReferences;
};

} // namespace orvel::host
