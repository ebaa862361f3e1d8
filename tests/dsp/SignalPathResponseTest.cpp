/*
 * Checks the steady-state gain of a SignalPath at single tones against closed-form responses of
 * each band's analogue prototype. Each case applies its parameter changes on top of the defaults
 * and measures the tone's amplitude after settling. It then divides by the same measurement made
 * with the defaults alone, so the rest of the chain cancels and only the changed band's gain
 * remains. The expected gains come from Prototype, evaluated through the tangent frequency warp,
 * and from BellCentreGain, ShelfGain and LowBandGain, which restate how settings map to corners,
 * dampings and weights.
 */
#include "dsp/SignalPath.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kBoostFactor = 3.981071705534863;

// A trapezoidal state-variable section is the bilinear image of the analogue prototype
// 1 / (s^2 + k s + 1), so its response at f is that prototype at s = j tan(pi f / rate) / g.
struct Prototype {
  double g;
  double k;
  // At f = 0, s is 0 and the low-pass gives exactly 1, so the low-pass prototype has unity gain at
  // DC.
  Complex Low(double f, double rate) const { return 1.0 / Denominator(f, rate); }
  // The band-pass is zero at DC. At the corner, where s = j, it equals 1 / k.
  Complex Band(double f, double rate) const { return S(f, rate) / Denominator(f, rate); }
  // The bilinear frequency warp: for example, f = rate / 4 gives tan(pi / 4) = 1, so s = j / g.
  Complex S(double f, double rate) const { return {0.0, std::tan(kPi * f / rate) / g}; }
  Complex Denominator(double f, double rate) const {
    const Complex s = S(f, rate);
    return s * s + k * s + 1.0;
  }
};

// m runs from 2.0 at lowBoost 0 down to 1.0 at lowBoost 10. It scales the corner and sets the
// damping 1 / (0.05 m). For example, lowBoost 10 gives m = 1 and k = 20, and lowBoost 5 gives m =
// 1.5 and k ≈ 13.3.
Prototype BoostLowPass(double lowBoost, double corner, double rate) {
  const double m = 2.0 - lowBoost / 10.0;
  return {std::tan(m * corner / rate * kPi), 1.0 / (m * 0.05)};
}

struct ResponseCase {
  const char* name;
  std::vector<std::pair<int, double>> changes; // on top of the defaults
  double rate;
  double toneHz;
  double expectedGain; // relative to the defaults, which leave every band flat
};

class SignalPathResponse : public testing::TestWithParam<ResponseCase> {};

double MeasuredGain(const std::vector<std::pair<int, double>>& changes, double rate, double toneHz) {
  // Half a second to settle, then one second measured. In rate samples a whole-Hz tone completes
  // exactly toneHz periods, for example 2963 periods at 48 kHz.
  const std::size_t settle = static_cast<std::size_t>(rate / 2);
  const std::size_t window = static_cast<std::size_t>(rate); // whole periods of any whole-Hz tone
  dsp_test::Stereo in{dsp_test::Sine(settle + window, toneHz, rate, 0.01), {}};
  // Both channels get the same tone, but only the left output is measured.
  in.right = in.left;
  SignalPath path;
  dsp_test::ApplyDefaults(path);
  for (const auto& [index, value] : changes) {
    ApplyParameterValue(path, index, value);
  }
  const dsp_test::Stereo out = dsp_test::RunChain(path, in, rate);
  return dsp_test::AmplitudeAt(out.left, settle, window, toneHz, rate);
}

TEST_P(SignalPathResponse, MatchesTheBandsPrototype) {
  const ResponseCase& c = GetParam();
  const double neutral = MeasuredGain({}, c.rate, c.toneHz);
  const double coloured = MeasuredGain(c.changes, c.rate, c.toneHz);
  // The tolerance is 0.3 % of the expected gain, so it is relative.
  EXPECT_NEAR(coloured / neutral, c.expectedGain, 0.003 * c.expectedGain);
}

// q runs from 0.8 at bandwidth 0 down to 0.4 at bandwidth 10. The centre gain is a². For example,
// bandwidth 10 and boost 10 give q = 0.4, exponent 0.4·1.1·22/40 = 0.242, a ≈ 1.746 and gain ≈
// 3.05.
double BellCentreGain(double bandwidth, double highBoost) {
  const double q = 0.8 - bandwidth / 10.0 * 0.4;
  const double a = std::pow(10.0, q * 1.1 * (highBoost * 2.2) / 40.0);
  return a * a;
}

// The weights a², (1 − a)·k·a and 1 − a² give 1 at DC, where Low is 1 and Band is 0. Far above the
// corner both fall to zero and a² remains. For example, highAtten 10 gives a = 10^-0.5 ≈ 0.316, so
// the highs fall to a² = 0.1, which is −20 dB.
double ShelfGain(double highAtten, double corner, double rate, double toneHz) {
  const double a = std::pow(10.0, highAtten * -2.0 / 40.0);
  const double k = 1.0 / 0.42;
  const Prototype shelf{std::tan(corner / rate * kPi) * std::sqrt(a), k};
  return std::abs(a * a + (1.0 - a) * k * a * shelf.Band(toneHz, rate) +
                  (1.0 - a * a) * shelf.Low(toneHz, rate));
}

// At DC both low-passes give 1, so the gain there is 1 + lowBoost/10·kBoostFactor − lowAtten/10.
// For example, full attenuation alone gives 1 − 1 = 0 at DC.
double LowBandGain(double lowBoost, double lowAtten, double boostCorner, double attenCorner, double rate,
                   double toneHz) {
  const Complex boost = BoostLowPass(lowBoost, boostCorner, rate).Low(toneHz, rate);
  const Complex atten = Prototype{std::tan(attenCorner / rate * kPi), 1.0 / 0.12}.Low(toneHz, rate);
  return std::abs(1.0 + lowBoost / 10.0 * kBoostFactor * boost - lowAtten / 10.0 * atten);
}

// The defaults put the low corners at 420 Hz and 1450 Hz and the shelf at 7 kHz. The 40 kHz shelf
// tone needs the 96 kHz rate, since 48 kHz would put it past Nyquist. Each case's name becomes its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Bands, SignalPathResponse,
    testing::Values(
        ResponseCase{"BellAt3kHz", {{kHighBoost, 10.0}}, 48000.0, 2963.0, BellCentreGain(10.0, 10.0)},
        ResponseCase{"NarrowBellAt8kHz",
                     {{kHighBoost, 6.0}, {kHighBandwidth, 0.0}, {kHighFrequency, 3.0}},
                     44100.0,
                     7994.0,
                     BellCentreGain(0.0, 6.0)},
        ResponseCase{"BellAt16kHz",
                     {{kHighBoost, 10.0}, {kHighFrequency, 6.0}},
                     48000.0,
                     16000.0,
                     BellCentreGain(10.0, 10.0)},
        ResponseCase{"BellAt16kHzAt96kHz",
                     {{kHighBoost, 10.0}, {kHighFrequency, 6.0}},
                     96000.0,
                     16000.0,
                     BellCentreGain(10.0, 10.0)},
        ResponseCase{"ShelfLeavesTheLows",
                     {{kHighAtten, 10.0}},
                     96000.0,
                     100.0,
                     ShelfGain(10.0, 7000.0, 96000.0, 100.0)},
        ResponseCase{"ShelfCutsTheHighs",
                     {{kHighAtten, 10.0}},
                     96000.0,
                     40000.0,
                     ShelfGain(10.0, 7000.0, 96000.0, 40000.0)},
        ResponseCase{"ShelfAt2kHz",
                     {{kHighAtten, 5.0}, {kHighAttenFrequency, 0.0}},
                     48000.0,
                     3000.0,
                     ShelfGain(5.0, 2000.0, 48000.0, 3000.0)},
        ResponseCase{"FullLowBoost",
                     {{kLowBoost, 10.0}},
                     48000.0,
                     20.0,
                     LowBandGain(10.0, 0.0, 420.0, 1450.0, 48000.0, 20.0)},
        ResponseCase{"HalfLowBoost",
                     {{kLowBoost, 5.0}},
                     48000.0,
                     100.0,
                     LowBandGain(5.0, 0.0, 420.0, 1450.0, 48000.0, 100.0)},
        ResponseCase{"FullLowAtten",
                     {{kLowAtten, 10.0}},
                     48000.0,
                     30.0,
                     LowBandGain(0.0, 10.0, 420.0, 1450.0, 48000.0, 30.0)},
        ResponseCase{"BoostAndAttenAt100Hz",
                     {{kLowBoost, 10.0}, {kLowAtten, 10.0}, {kLowFrequency, 3.0}},
                     44100.0,
                     200.0,
                     LowBandGain(10.0, 10.0, 2750.0, 10000.0, 44100.0, 200.0)},
        ResponseCase{"OutputGain", {{kOutput, 6.0}}, 48000.0, 1000.0, std::pow(10.0, 6.0 / 20.0)}),
    [](const testing::TestParamInfo<ResponseCase>& param) { return std::string(param.param.name); });

} // namespace
