/*
 * Checks that AudioThread::Run runs every job on one worker thread that is not the caller's, calls
 * the idle callback at the given interval while a job runs, and rethrows a job's exception to the
 * caller.
 */
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tools/orvel-host/AudioThread.h"

namespace orvel::host {
namespace {

TEST(HostAudioThread, RunsEachJobOnItsOwnThreadWhileTheCallerIdles) {
  AudioThread audio;
  std::thread::id ranOn;
  audio.Run([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_NE(ranOn, std::this_thread::get_id());

  std::thread::id again;
  int idles = 0;
  audio.Run(
      [&] {
        again = std::this_thread::get_id();
        // The 30 ms job spans many 1 ms idle intervals, so the caller must have idled at least
        // once.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      },
      [&] { ++idles; }, std::chrono::milliseconds(1));
  EXPECT_EQ(again, ranOn);
  EXPECT_GT(idles, 0);
}

TEST(HostAudioThread, HandsAFailureBackToTheCaller) {
  AudioThread audio;
  EXPECT_THROW(audio.Run([] { throw std::runtime_error("render failed"); }), std::runtime_error);
  int runs = 0;
  // A failed job must leave the thread usable: the next job still runs, exactly once.
  audio.Run([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace orvel::host
