#include "dsp/SignalPath.h"
#include "plugin/ParamIndex.h"
#include "plugin/ParameterMapping.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

constexpr double kRate = 48000.0;
constexpr double kFundamental = 15000.0;
// The clipper bends only the negative half, so its strongest product is the second harmonic: at
// 30 kHz it lies past Nyquist and, clipped at the base rate, folds back to 48 - 30 = 18 kHz.
constexpr double kAlias = kRate - 2.0 * kFundamental;
// With the defaults the path is flat up to the clipper, which therefore sees the input's level.
constexpr double kDrive = 0.95;
// Long enough for the start-up to fade: measured from the first sample, the oversampled figure
// comes out some 50 dB too high. The measured stretch spans whole periods of both tones.
constexpr std::size_t kSettleFrames = 9600;
constexpr std::size_t kMeasuredFrames = 4800;

double AliasDbc(bool oversampling) {
  SignalPath path;
  dsp_test::ApplyDefaults(path);
  ApplyParameterValue(path, kOversampling, oversampling ? 1.0 : 0.0);
  const std::vector<double> sine =
      dsp_test::Sine(kSettleFrames + kMeasuredFrames, kFundamental, kRate, kDrive);
  const dsp_test::Stereo out = dsp_test::RunChain(path, {sine, sine}, kRate);
  const double fundamental =
      dsp_test::AmplitudeAt(out.left, kSettleFrames, kMeasuredFrames, kFundamental, kRate);
  const double alias = dsp_test::AmplitudeAt(out.left, kSettleFrames, kMeasuredFrames, kAlias, kRate);
  return 20.0 * std::log10(alias / fundamental);
}

TEST(Aliasing, OversamplingKeepsTheClippersSecondHarmonicFromFoldingBack) {
  const double withoutOversampling = AliasDbc(false);
  const double withOversampling = AliasDbc(true);
  std::printf("18 kHz alias of a 0.95 sine at 15 kHz: %.1f dBc without oversampling, %.1f dBc with it\n",
              withoutOversampling, withOversampling);
  RecordProperty("alias_dBc_without_oversampling", std::to_string(withoutOversampling));
  RecordProperty("alias_dBc_with_oversampling", std::to_string(withOversampling));

  EXPECT_GT(withoutOversampling, -58.0);
  EXPECT_LT(withoutOversampling, -48.0);
  // Measured: -52.6 and -162.9 dBc; the second harmonic at 30 kHz meets the down-sampler's stopband.
  EXPECT_LT(withOversampling, -140.0);
  EXPECT_GE(withoutOversampling - withOversampling, 80.0);
}

} // namespace
