/*
 * Compares two float renders by counting the representable floats between matching samples.
 * CompareRenders tallies how many samples differ and the largest distance, once shapes agree.
 */
#include "tools/render-compare/RenderComparison.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace orvel::compare {

namespace {

// The floats in order as integers: negative ones mirrored below zero, so that -0 and +0 meet.
int64_t OrderedBits(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  // Both +0 and -0 map to 0, and -1.0f maps to the negation of 1.0f's bits. A distance that
  // crosses zero therefore adds the steps on both sides.
  return bits >= 0 ? bits : -int64_t{bits & 0x7FFFFFFF};
}

} // namespace

int64_t UlpDistance(float a, float b) {
  if (std::isnan(a) || std::isnan(b))
    return std::numeric_limits<int64_t>::max();
  const int64_t distance = OrderedBits(a) - OrderedBits(b);
  return distance < 0 ? -distance : distance;
}

RenderComparison CompareRenders(const host::AudioBuffer& a, const host::AudioBuffer& b) {
  RenderComparison result;
  result.sameShape = a.Channels() == b.Channels() && a.Frames() == b.Frames() && a.sampleRate == b.sampleRate;
  if (!result.sameShape)
    return result;
  for (size_t c = 0; c < a.channels.size(); ++c)
    for (size_t n = 0; n < a.channels[c].size(); ++n) {
      const int64_t distance = UlpDistance(a.channels[c][n], b.channels[c][n]);
      ++result.samples;
      // Distance 0 counts as equal, so +0 against -0 is not a difference.
      if (distance > 0) {
        ++result.differing;
        result.largestDistance = std::max(result.largestDistance, distance);
      }
    }
  return result;
}

} // namespace orvel::compare
