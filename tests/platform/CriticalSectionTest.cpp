/*
 * Checks the platform CriticalSection from several threads. It must admit one holder at a time and
 * work with std::lock_guard. It must also let its holder enter again, so that other threads get in
 * only after as many Leave calls as Enter calls.
 */
#include "platform/iplug/os/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/Latch.h"

namespace {

TEST(CriticalSection, LetsOneThreadInAtATime) {
  iplug::os::CriticalSection lock;
  constexpr int kThreads = 6;
  constexpr int kRounds = 2000;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  int counted = 0;
  // The latch releases all six threads together, so they contend from the first round.
  orvel_test::Latch start(kThreads);
  {
    // The jthreads join as this block closes, so the checks below see every round finished.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
          const std::lock_guard guard(lock);
          // A non-zero count before the increment means another thread was already inside.
          if (inside.fetch_add(1) != 0)
            overlapped = true;
          // counted is a plain int; only the lock makes its 6 × 2000 = 12000 increments add up.
          ++counted;
          inside.fetch_sub(1);
        }
      });
  }
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(counted, kThreads * kRounds);
}

TEST(CriticalSection, TheHolderMayEnterAgainAndOthersWaitForTheLastLeave) {
  iplug::os::CriticalSection lock;
  lock.Enter();
  lock.Enter();
  std::atomic<bool> otherEntered{false};
  std::thread other([&] {
    lock.Enter();
    otherEntered = true;
    lock.Leave();
  });
  lock.Leave();
  // Gives the other thread time to try; one Leave is still owed, so it must still be waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(otherEntered) << "still held once";
  lock.Leave();
  other.join();
  EXPECT_TRUE(otherEntered);
}

} // namespace
