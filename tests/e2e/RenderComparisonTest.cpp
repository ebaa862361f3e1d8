// The comparison of two renders that tells a Windows render from a Linux one.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tools/render-compare/RenderComparison.h"

namespace orvel::compare {
namespace {

// UlpDistance counts the representable floats between two values, treating both zeros as one
// point. It must give the same count in both orders. From denorm_min to -denorm_min is 2 steps,
// one to zero and one past it. From 1 to 2 is 2^23 steps, one per mantissa value. A NaN gives the
// largest int64.
TEST(RenderComparison, CountsFloatsBetweenSamplesAcrossZero) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float a;
    float b;
    int64_t distance;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0},
      {0.0f, -0.0f, 0},
      {1.0f, std::nextafter(1.0f, 2.0f), 1},
      {-1.0f, std::nextafter(-1.0f, -2.0f), 1},
      {tiny, -tiny, 2},
      {0.0f, -tiny, 1},
      {1.0f, 2.0f, 1 << 23},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " against " << c.b);
    EXPECT_EQ(UlpDistance(c.a, c.b), c.distance);
    EXPECT_EQ(UlpDistance(c.b, c.a), c.distance);
  }
}

// Shape means sample rate, channel count and frames. Two channels of three frames give 6 samples.
// Two samples are nudged by 1 and 2 ULPs, so two differ and the largest distance is 2.
TEST(RenderComparison, CountsTheDifferingSamplesOfRendersOfOneShape) {
  host::AudioBuffer a;
  a.channels = {{0.5f, 0.25f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  host::AudioBuffer b = a;
  b.channels[0][1] = std::nextafter(0.25f, 1.0f);
  b.channels[1][2] = std::nextafter(std::nextafter(1.0f, 0.0f), 0.0f);
  const RenderComparison result = CompareRenders(a, b);
  EXPECT_TRUE(result.sameShape);
  EXPECT_EQ(result.samples, 6);
  EXPECT_EQ(result.differing, 2);
  EXPECT_EQ(result.largestDistance, 2);

  host::AudioBuffer otherRate = a;
  otherRate.sampleRate = 44100.0;
  // Any shape mismatch, whether rate, length or channel count, clears sameShape.
  EXPECT_FALSE(CompareRenders(a, otherRate).sameShape);
  host::AudioBuffer shorter = a;
  shorter.channels[0].pop_back();
  shorter.channels[1].pop_back();
  EXPECT_FALSE(CompareRenders(a, shorter).sameShape);
  host::AudioBuffer mono = a;
  mono.channels.pop_back();
  EXPECT_FALSE(CompareRenders(a, mono).sameShape);
}

} // namespace
} // namespace orvel::compare
