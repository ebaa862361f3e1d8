/*
 * Tests that a SignalPath recovers from non-finite input and stays bounded at rates low enough to
 * put corners near or past Nyquist. NaN, +inf and -inf are placed at the first, a middle and the
 * last frame of a 512-frame block, with oversampling off and on. The block after it must match,
 * bit for bit, what a fresh path gives for the same input. Further tests check that a NaN in the
 * left channel never reaches the right, and that stressed settings at 8 kHz to 32 kHz keep every
 * sample finite and below 1000.
 */
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using dsp_test::RunChain;
using dsp_test::Stereo;

// Compares raw bytes rather than values, so a NaN matches an identical NaN and -0.0 differs from
// 0.0. The sizes are compared first so memcmp never reads past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool AllFinite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// One value per parameter in index order, kParamCount of them, as dsp_test::ApplyAll takes them.
constexpr std::array<double, kParamCount> kColoured = {6.0, 3.5, 7.0, 4.0, 3.0, 2.5, 1.0, 2.0, 0.0, 1.0, 0.0};

struct NonFiniteCase {
  double bad;
  double oversampling;
  std::size_t frame;
};

std::string Describe(const NonFiniteCase& c) {
  return std::to_string(c.bad) + " at frame " + std::to_string(c.frame) + ", oversampling " +
         std::to_string(c.oversampling);
}

// Three bad values times two oversampling settings times three frames gives 18 cases.
std::vector<NonFiniteCase> NonFiniteCases() {
  std::vector<NonFiniteCase> cases;
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    for (double oversampling : {0.0, 1.0}) {
      // Frames 0, 200 and 511 are the start, middle and end of the 512-frame spoiled block.
      for (std::size_t frame : {0u, 200u, 511u}) {
        cases.push_back({bad, oversampling, frame});
      }
    }
  }
  return cases;
}

TEST(SignalPathMends, BlockAfterANonFiniteInputStartsFromRest) {
  for (const NonFiniteCase& c : NonFiniteCases()) {
    SCOPED_TRACE(Describe(c));
    Stereo spoiled = dsp_test::Noise(512, 11, 0.5);
    spoiled.left[c.frame] = c.bad;
    spoiled.right[c.frame] = c.bad;
    const Stereo next = dsp_test::Noise(512, 12, 0.5);

    SignalPath hit;
    dsp_test::ApplyAll(hit, kColoured);
    ApplyParameterValue(hit, kOversampling, c.oversampling);
    // The spoiled block's output is thrown away; only the state it leaves in the path matters.
    RunChain(hit, spoiled, 48000.0);
    const Stereo afterHit = RunChain(hit, next, 48000.0);

    SignalPath fresh;
    dsp_test::ApplyAll(fresh, kColoured);
    ApplyParameterValue(fresh, kOversampling, c.oversampling);
    // A fresh path with identical settings gives the reference. A bit-exact match means the hit
    // path started the next block from rest, with nothing of the bad value left.
    const Stereo expected = RunChain(fresh, next, 48000.0);

    EXPECT_TRUE(SameBits(afterHit.left, expected.left));
    EXPECT_TRUE(SameBits(afterHit.right, expected.right));
  }
}

TEST(SignalPathMends, NonFiniteInputInOneChannelLeavesTheOtherAlone) {
  for (double oversampling : {0.0, 1.0}) {
    Stereo clean = dsp_test::Noise(2048, 13, 0.5);
    Stereo spoiled = clean;
    spoiled.left[100] = std::numeric_limits<double>::quiet_NaN();
    SignalPath a;
    SignalPath b;
    for (SignalPath* p : {&a, &b}) {
      dsp_test::ApplyAll(*p, kColoured);
      ApplyParameterValue(*p, kOversampling, oversampling);
    }
    const Stereo spoiledOut = RunChain(a, spoiled, 48000.0);
    const Stereo cleanOut = RunChain(b, clean, 48000.0);
    // The right output matches the clean run bit for bit, so the two channels share no filter
    // state.
    EXPECT_TRUE(SameBits(spoiledOut.right, cleanOut.right));
    // The left output is still non-finite at frame 511 and finite everywhere from frame 512 on, so
    // the damage lasts to the end of the first 512 frames and no further.
    EXPECT_FALSE(std::isfinite(spoiledOut.left[511]));
    EXPECT_TRUE(AllFinite({spoiledOut.left.begin() + 512, spoiledOut.left.end()}));
  }
}

// Rates at which some corners lie at or beyond Nyquist: the output must stay bounded. Left unmended,
// such corners push every case below 30 kHz past 1000 within 450 samples; eight blocks leave ample
// margin.
TEST(SignalPathMends, LowSampleRatesStayStable) {
  constexpr std::size_t kFrames = 8 * 512;
  const std::array<double, kParamCount> topCorners = {0.0, 0.0, 10.0, 10.0, 0.0, 12.0,
                                                      3.0, 6.0, 2.0,  1.0,  0.0};
  const std::array<double, kParamCount> fullBoost = {10.0, 10.0, 10.0, 0.0, 0.0, 12.0,
                                                     3.0,  5.0,  2.0,  1.0, 0.0};
  for (double rate : {8000.0, 11025.0, 22050.0, 30000.0, 32000.0}) {
    for (const auto* settings : {&topCorners, &fullBoost}) {
      for (double oversampling : {0.0, 1.0}) {
        SCOPED_TRACE("rate " + std::to_string(rate) + " oversampling " + std::to_string(oversampling));
        SignalPath path;
        dsp_test::ApplyAll(path, *settings);
        ApplyParameterValue(path, kOversampling, oversampling);
        Stereo in = dsp_test::Noise(kFrames, 14, 1.0);
        // The right channel gets a sine at 0.45 of the rate, just under Nyquist (0.5 of the rate),
        // while the left keeps full-scale noise.
        in.right = dsp_test::Sine(in.Frames(), rate * 0.45, rate, 1.0);
        const Stereo out = RunChain(path, in, rate);
        double peak = 0.0;
        for (const std::vector<double>* channel : {&out.left, &out.right}) {
          for (double v : *channel) {
            // ASSERT stops at the first non-finite sample instead of reporting thousands of them.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
          }
        }
        EXPECT_LT(peak, 1000.0);
      }
    }
  }
}

} // namespace
