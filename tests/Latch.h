#pragma once

#include <condition_variable>
#include <mutex>

namespace orvel_test {

// std::latch's use in the tests, on a mutex and a condition variable: the MinGW C++ library has no
// futex under std::latch, and its fallback can miss a wake-up and hang under Wine.
class Latch {
public:
  explicit Latch(int count) : mCount(count) {}

  void count_down() {
    const std::lock_guard<std::mutex> guard(mMutex);
    if (mCount > 0 && --mCount == 0)
      mZero.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mMutex);
    mZero.wait(lock, [this] { return mCount == 0; });
  }
  void arrive_and_wait() {
    count_down();
    wait();
  }

private:
  std::mutex mMutex;
  std::condition_variable mZero;
  int mCount;
};

} // namespace orvel_test
