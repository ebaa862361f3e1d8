/*
 * Runs 2000 blocks of 256 frames while two writer threads change parameters at random. One thread
 * writes every parameter; the other writes kHighBandwidth through kOversampling. Every output
 * sample must stay finite, and each reported latency must be one of the three the path uses. The
 * writers poll a relaxed atomic flag, which is enough because only its eventual visibility
 * matters, and they are joined before the results are checked.
 */
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Host and editor threads change parameters while the audio thread runs blocks.
TEST(SignalPathThreads, ParameterChangesDuringBlocksAreSafe) {
  SignalPath path;
  dsp_test::ApplyDefaults(path);
  std::atomic<bool> done{false};

  // The highest position or value of each parameter ("Output" runs from -12 to +12 dB).
  const int tops[kParamCount] = {10, 10, 10, 10, 10, 24, 3, 6, 2, 1, 1};
  // Each writer draws a whole-number position up to the parameter's top. Output positions are
  // shifted down by 12 to span −12 to +12 dB.
  auto writer = [&](std::uint64_t seed, int firstIndex, int lastIndex) {
    dsp_test::Prng prng(seed);
    while (!done.load(std::memory_order_relaxed)) {
      const int index = prng.Between(firstIndex, lastIndex);
      const double position = prng.Between(0, tops[index]);
      ApplyParameterValue(path, index, index == kOutput ? position - 12.0 : position);
    }
  };
  std::thread host(writer, 1, 0, kParamCount - 1);
  std::thread editor(writer, 2, kHighBandwidth, kOversampling);

  const dsp_test::Stereo in = dsp_test::Noise(256, 3, 0.5);
  dsp_test::Stereo out = dsp_test::Silence(256);
  const double* inputs[2] = {in.left.data(), in.right.data()};
  double* outputs[2] = {out.left.data(), out.right.data()};
  bool finite = true;
  bool knownLatency = true;
  for (int block = 0; block < 2000; ++block) {
    const int latency = path.ProcessBlock(inputs, outputs, 256, 48000.0);
    // These are the only latencies the path reports: 0 disengaged, and 16 or 80 engaged.
    knownLatency = knownLatency && (latency == 0 || latency == 16 || latency == 80);
    for (std::size_t n = 0; n < 256; ++n) {
      finite = finite && std::isfinite(out.left[n]) && std::isfinite(out.right[n]);
    }
  }
  done.store(true, std::memory_order_relaxed);
  host.join();
  editor.join();
  EXPECT_TRUE(finite);
  EXPECT_TRUE(knownLatency);
}

} // namespace
