/*
 * Tests SvfSection on its own. Step advances one sample, SetCoefficients(g, k) sets the tuning,
 * and SetWeights(m0, m1, m2) sets how input, band and low nodes are mixed. The tests check the
 * default state, the settled DC or tone gain of low-pass, high-pass, bell and shelf weightings,
 * and that new coefficients continue from the existing integrator states.
 */
#include "dsp/SvfSection.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A default section has zero coefficients and weights, so Step always returns 0. Still, diffValue
// records the last input, and A and sqrtA start at 1.
TEST(SvfSection, AtRestItGivesSilenceAndRemembersOnlyTheLastInput) {
  SvfSection section;
  for (double x : {0.5, -3.0, 1e-300, 7.25}) {
    EXPECT_EQ(section.Step(x), 0.0);
  }
  EXPECT_EQ(section.diffValue, 7.25);
  for (double field : {section.a1, section.a2, section.a3, section.m0, section.m1, section.m2, section.ic1eq,
                       section.ic2eq, section.bandValue, section.lowValue}) {
    EXPECT_EQ(field, 0.0);
  }
  EXPECT_EQ(section.A, 1.0);
  EXPECT_EQ(section.sqrtA, 1.0);
}

struct SettledCase {
  const char* name;
  double g;
  double k;
  double m0, m1, m2;
  double toneHz; // 0: a constant input of 1.0
  double expectedGain;
};

class SvfSectionSettled : public testing::TestWithParam<SettledCase> {};

TEST_P(SvfSectionSettled, ReachesItsResponse) {
  const SettledCase& c = GetParam();
  constexpr double kRate = 48000.0;
  SvfSection section;
  section.SetCoefficients(c.g, c.k);
  section.SetWeights(c.m0, c.m1, c.m2);
  // 96000 frames is two seconds at 48 kHz. The tone is measured over the second second, frames
  // 48000 to 95999.
  const std::size_t frames = 96000;
  const std::vector<double> in =
      c.toneHz == 0.0 ? std::vector<double>(frames, 1.0) : dsp_test::Sine(frames, c.toneHz, kRate, 1.0);
  std::vector<double> out(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    out[n] = section.Step(in[n]);
  }
  if (c.toneHz == 0.0) {
    // Tolerance is 1e-12 for DC and 1e-6 for a tone.
    EXPECT_NEAR(out.back(), c.expectedGain, 1e-12);
  } else {
    EXPECT_NEAR(dsp_test::AmplitudeAt(out, 48000, 48000, c.toneHz, kRate), c.expectedGain, 1e-6);
  }
}

// For example, 12000 Hz gives tan(pi / 4) = 1.
double Warp(double hz) {
  return std::tan(std::numbers::pi * hz / 48000.0);
}

constexpr double kBellA = 2.0;
// With A = 2 this is 1 / 1.2 ≈ 0.833.
constexpr double kBellK = 1.0 / (kBellA * 0.6);
constexpr double kShelfA = 0.5;
constexpr double kShelfK = 1.0 / 0.42;

INSTANTIATE_TEST_SUITE_P(
    Responses, SvfSectionSettled,
    testing::Values(SettledCase{"LowPassPassesDc", Warp(1000.0), 1.0 / 0.707, 0.0, 0.0, 1.0, 0.0, 1.0},
                    SettledCase{"HighPassBlocksDc", Warp(2.0 * 1000.0), 1.0 / 0.6, 1.0, -1.0 / 0.6, -1.0, 0.0,
                                0.0},
                    SettledCase{"BellScalesItsCentreByASquared", Warp(1200.0), kBellK, 1.0,
                                (kBellA * kBellA - 1.0) * kBellK, 0.0, 1200.0, kBellA* kBellA},
                    SettledCase{"ShelfPassesDc", Warp(4000.0) * std::sqrt(kShelfA), kShelfK, kShelfA* kShelfA,
                                (1.0 - kShelfA) * kShelfK* kShelfA, 1.0 - kShelfA* kShelfA, 0.0, 1.0}),
    [](const testing::TestParamInfo<SettledCase>& param) { return std::string(param.param.name); });

// Ten DC steps through a 500 Hz low-pass leave nonzero states to carry over.
TEST(SvfSection, NewCoefficientsContinueFromTheStates) {
  SvfSection section;
  section.SetCoefficients(Warp(500.0), 2.0);
  section.SetWeights(0.0, 0.0, 1.0);
  for (int n = 0; n < 10; ++n) {
    section.Step(1.0);
  }
  const double ic1 = section.ic1eq;
  const double ic2 = section.ic2eq;
  section.SetCoefficients(Warp(5000.0), 0.5);
  section.SetWeights(1.0, -0.5, -1.0);
  EXPECT_EQ(section.ic1eq, ic1);
  EXPECT_EQ(section.ic2eq, ic2);
  // The next step starts from the carried states: its diff node is the input minus ic2eq.
  section.Step(0.25);
  EXPECT_EQ(section.diffValue, 0.25 - ic2);
}

} // namespace
