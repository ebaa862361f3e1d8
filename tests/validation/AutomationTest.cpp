// Every parameter changed every 32 frames, with random and extreme values, from a host thread
// while the audio thread renders. Through the built module.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "validation/Validation.h"

namespace orvel::validation {
namespace {

// Values a host may send: the ends, beyond them, and what is no value at all.
const double kExtremes[] = {0.0,
                            1.0,
                            -1.0,
                            2.0,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min()};

// Four cases run, mono and stereo at each of two rates. A host thread and an audio thread take
// turns in lockstep through shared counters.
TEST(Automation, EveryParameterEveryThirtyTwoFramesFromAHostThreadKeepsTheOutputFinite) {
  constexpr int kBlock = 32;
  const int blocks = Scaled(10000);
  int cases = 0;
  int64_t updates = 0;
  Scan total;
  for (const int channels : {1, 2})
    for (const float rate : {44100.0f, 96000.0f}) {
      Rig rig(channels, rate, kBlock);
      // Round b of changes runs while block b renders; block b + 1 waits for round b to end.
      std::atomic<int> started{0};
      std::atomic<int> rounds{0};
      Scan scan;
      std::thread audio([&] {
        for (int b = 0; b < blocks; ++b) {
          // Block 0 starts at once. Block b waits until rounds 0 to b - 1 have finished.
          while (rounds.load(std::memory_order_acquire) < b)
            std::this_thread::yield();
          // This lets the host thread begin round b while block b renders.
          started.store(b + 1, std::memory_order_release);
          for (int c = 0; c < channels; ++c)
            for (int n = 0; n < kBlock; ++n)
              rig.In(c)[static_cast<size_t>(n)] =
                  0.5f * static_cast<float>(((b * kBlock + n) * 7919 + c) % 2001 - 1000) / 1000.0f;
          rig.RenderOwn(kBlock);
          Audio out;
          for (int c = 0; c < channels; ++c)
            out.emplace_back(rig.Out(c).begin(), rig.Out(c).begin() + kBlock);
          scan.Add(out);
        }
      });
      // A seed per case makes each case's values repeatable.
      std::mt19937 random(static_cast<unsigned>(channels * 1000 + static_cast<int>(rate)));
      std::uniform_real_distribution<double> uniform(0.0, 1.0);
      std::uniform_int_distribution<size_t> extreme(0, std::size(kExtremes) - 1);
      for (int round = 0; round < blocks; ++round) {
        // The host thread waits until block round has started, which is when started exceeds
        // round.
        while (started.load(std::memory_order_acquire) <= round)
          std::this_thread::yield();
        // Every eighth round, namely rounds 7, 15 and so on, draws from kExtremes instead of [0,
        // 1).
        const bool extremeRound = round % 8 == 7;
        // p = -1 stands for master bypass. After it comes each plug-in parameter by its id.
        for (int p = -1; p < kPluginParameters; ++p) {
          const double value = extremeRound ? kExtremes[extreme(random)] : uniform(random);
          rig.Effect().OnHostParamUpdate(p < 0 ? kMasterBypass : Id(p).c_str(), value,
                                         AAX_eUpdateSource_Parameter);
          ++updates;
        }
        // Coefficients are rebuilt after all of the round's updates and before the next block is
        // released.
        rig.Effect().GenerateCoefficients();
        rounds.store(round + 1, std::memory_order_release);
      }
      audio.join();
      // Each case is checked on its own. The total gathers only the non-finite count and the peak,
      // for the summary.
      EXPECT_EQ(scan.nonFinite, 0) << channels << " channels at " << rate;
      EXPECT_EQ(scan.subnormal, 0) << channels << " channels at " << rate;
      total.nonFinite += scan.nonFinite;
      total.peak = std::max(total.peak, scan.peak);
      ++cases;
    }
  Summary("automation",
          "cases %d, blocks of 32 frames %d each, host updates %lld, non-finite %lld, worst peak %.6g", cases,
          blocks, static_cast<long long>(updates), static_cast<long long>(total.nonFinite), total.peak);
}

} // namespace
} // namespace orvel::validation
