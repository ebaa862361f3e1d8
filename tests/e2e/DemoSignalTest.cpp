#include <cmath>

#include <gtest/gtest.h>

#include "tools/orvel-host/DemoSignal.h"

namespace orvel::host {
namespace {

TEST(HostDemoSignal, IsSixSecondsOfStereoTheSameOnEveryRun) {
  const AudioBuffer signal = MakeDemoSignal();
  EXPECT_EQ(signal.sampleRate, 48000.0);
  ASSERT_EQ(signal.Channels(), 2);
  EXPECT_EQ(signal.Frames(), 6 * 48000);
  EXPECT_EQ(MakeDemoSignal().channels, signal.channels);
  EXPECT_NE(signal.channels[0], signal.channels[1]);

  float peak = 0.0f;
  for (const auto& channel : signal.channels)
    for (const float sample : channel)
      peak = std::fmax(peak, std::fabs(sample));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LT(peak, 0.9f);
  // It fades in and out, so rendering starts and ends without a click.
  EXPECT_EQ(signal.channels[0].front(), 0.0f);
  EXPECT_LT(std::fabs(signal.channels[1].back()), 1e-3f);
}

} // namespace
} // namespace orvel::host
