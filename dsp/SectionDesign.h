#pragma once

#include "dsp/SvfSection.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Where each role's pair of sections sits in the bank: index role is the left channel, role + 1 the right.
enum SectionRole : std::size_t {
  kBoostLowPass = 0, // low band, boost side, at the sample rate
  kAttenLowPass = 2, // low band, atten side, at the sample rate
  kBell = 4,         // high band boost, at twice the sample rate
  kShelf = 6,        // high band atten, at the sample rate
  kTopLowPass = 8,   // 15 kHz low-pass, at twice the sample rate
  kDcHighPass = 10,  // 2 Hz high-pass, at the sample rate
  kSectionCount = 12
};

using SectionBank = std::array<SvfSection, kSectionCount>;

// The settings the coefficients follow, read once at the start of a block.
struct SectionDesignInputs {
  double lowBoostMultiplier; // scales the boost low-pass corner: 2 at no boost down to 1 at full boost
  double lowBoostFrequency;
  double lowAttenFrequency;
  double bellQ;
  double highBoostDb;
  std::int32_t bellFrequency;
  double highAttenDb;
  std::int32_t shelfFrequency;
};

// Rewrites coefficients, weights and gain terms of all twelve sections, in index order; the
// integrator states are left alone.
void DesignSections(const SectionDesignInputs& inputs, double sampleRate, SectionBank& sections);

// tan of a corner angle (pi * f / rate of the section). An angle at or past a quarter turn, which
// only low sample rates produce, would put the corner at or beyond Nyquist and turn g negative, so
// it is replaced by an angle just below Nyquist.
double WarpedCorner(double angle);
