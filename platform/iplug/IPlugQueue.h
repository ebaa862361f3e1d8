#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace iplug {

// Single-producer single-consumer ring. Of its N slots at most N - 1 hold entries, so "full"
// and "empty" stay distinguishable from the two positions alone.
template <typename T, std::size_t N> class IPlugQueue {
public:
  // Producer thread only. A full queue drops the entry and returns false.
  bool Push(const T& entry) {
    const std::size_t write = mWrite.load(std::memory_order_relaxed);
    const std::size_t next = (write + 1) % N;
    if (next == mRead.load(std::memory_order_acquire))
      return false;
    mSlots[write] = entry;
    mWrite.store(next, std::memory_order_release);
    return true;
  }

  // Consumer thread only.
  bool Pop(T& entry) {
    const std::size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
      return false;
    entry = mSlots[read];
    mRead.store((read + 1) % N, std::memory_order_release);
    return true;
  }

private:
  std::array<T, N> mSlots{};
  std::atomic<std::size_t> mWrite{0};
  std::atomic<std::size_t> mRead{0};
};

} // namespace iplug
