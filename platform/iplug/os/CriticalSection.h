#pragma once

#include <cstddef>

namespace iplug::os {

// The operating system's own lock, for the framework's few process-wide locks: a Win32 critical
// section on Windows, a recursive mutex elsewhere. The holder may enter it again.
class CriticalSection {
public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter();
  void Leave();
  // So that std::lock_guard takes it.
  void lock() { Enter(); }
  void unlock() { Leave(); }

  // The system's lock object lives inside, so that this header needs no system header.
  static constexpr std::size_t kStorageBytes = 64;
  static constexpr std::size_t kStorageAlignment = 16;

private:
  alignas(kStorageAlignment) std::byte mStorage[kStorageBytes];
};

} // namespace iplug::os
