// Every sample rate, block size, channel count and oversampling setting with signals from
// silence to extremes: the output is as long as the input, finite and free of subnormals.
// Through the built module.
#include <gtest/gtest.h>

#include <functional>

#include "validation/Validation.h"

namespace orvel::validation {
namespace {

struct Signal {
  const char* name;
  std::function<float(int64_t frame, int channel)> sample;
};

float Noise(int64_t frame, int channel) {
  uint32_t state = static_cast<uint32_t>(frame * 2 + channel) * 2654435761u + 12345u;
  state ^= state >> 15;
  state *= 2246822519u;
  state ^= state >> 13;
  return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

const Signal kSignals[] = {
    {"silence", [](int64_t, int) { return 0.0f; }},
    {"noise", Noise},
    {"square", [](int64_t n, int) { return (n / 50) % 2 == 0 ? 1.0f : -1.0f; }},
    {"impulse", [](int64_t n, int) { return n == 0 ? 1.0f : 0.0f; }},
    {"dc", [](int64_t, int) { return 1.0f; }},
    {"1e-30", [](int64_t n, int) { return n % 2 == 0 ? 1e-30f : -1e-30f; }},
    {"1e6", [](int64_t n, int) { return (n / 50) % 2 == 0 ? 1e6f : -1e6f; }},
};

const float kRates[] = {22050.0f, 31999.0f, 44100.0f,  44101.0f, 48000.0f,
                        88200.0f, 96000.0f, 192000.0f, 384000.0f};
const int kBlocks[] = {1, 7, 64, 512, 1024, 4096, 8192};

// One row per sample rate, so that the rows run side by side.
class SignalGrid : public testing::TestWithParam<float> {};

TEST_P(SignalGrid, EveryBlockAndSignalGivesFiniteNormalOutputOfTheInputsLength) {
  const float rate = GetParam();
  // A case renders its signal over at least this many frames (two blocks for the long ones).
#ifdef ORVEL_VALIDATION_SANITIZED
  const int64_t caseFrames = 1024;
#else
  const int64_t caseFrames = 4096;
#endif
  int cases = 0;
  int64_t frames = 0;
  double worstPeak = 0.0;
  const char* worstSignal = "";
  for (const int block : kBlocks)
    for (const int channels : {1, 2})
      for (const bool oversampling : {false, true}) {
        // One instance takes the signals one after the other, so each also follows the last.
        Rig rig(channels, rate);
        rig.Set(kOversampling, oversampling ? 1.0 : 0.0);
        for (const Signal& signal : kSignals) {
          const int64_t length =
              std::max<int64_t>(caseFrames, 2 * static_cast<int64_t>(block)) * SoakFactor();
          Audio input(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(length)));
          for (int c = 0; c < channels; ++c)
            for (int64_t n = 0; n < length; ++n)
              input[static_cast<size_t>(c)][static_cast<size_t>(n)] = signal.sample(n, c);
          Audio output;
          rig.Render(input, output, block);
          Scan scan;
          scan.Add(output);
          ++cases;
          frames += length;
          EXPECT_EQ(scan.nonFinite, 0) << signal.name << " at " << rate << " Hz, blocks of " << block << ", "
                                       << channels << " channels, oversampling " << oversampling;
          EXPECT_EQ(scan.subnormal, 0) << signal.name << " at " << rate << " Hz, blocks of " << block << ", "
                                       << channels << " channels, oversampling " << oversampling;
          if (scan.peak > worstPeak) {
            worstPeak = scan.peak;
            worstSignal = signal.name;
          }
        }
      }
  Summary("grid",
          "%g Hz: cases %d (7 blocks x 2 layouts x 2 oversampling x 7 signals), frames %lld, worst peak "
          "%.6g (%s)",
          static_cast<double>(rate), cases, static_cast<long long>(frames), worstPeak, worstSignal);
}

INSTANTIATE_TEST_SUITE_P(Rates, SignalGrid, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<float>& row) {
                           return std::to_string(static_cast<int>(row.param)) + "Hz";
                         });

} // namespace
} // namespace orvel::validation
