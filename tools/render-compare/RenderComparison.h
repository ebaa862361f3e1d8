#pragma once

#include <cstdint>
#include <string>

#include "tools/orvel-host/AudioBuffer.h"

namespace orvel::compare {

// How far apart two 32-bit samples lie: the number of floats between them, counting +0 and -0 as
// one; a NaN on either side is at the largest distance.
int64_t UlpDistance(float a, float b);

struct RenderComparison {
  bool sameShape = false; // channels, frames and sample rate
  int64_t samples = 0;
  int64_t differing = 0;
  int64_t largestDistance = 0;
};

// Compares two renders sample by sample; renders of different shapes compare no samples.
RenderComparison CompareRenders(const host::AudioBuffer& a, const host::AudioBuffer& b);

} // namespace orvel::compare
