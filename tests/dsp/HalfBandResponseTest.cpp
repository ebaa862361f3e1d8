#include "dsp/HalfBandDecimator65.h"
#include "dsp/HalfBandFir129.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Frequencies are in cycles per sample of the rate the filter runs at. Both kernels are half-band:
// their transition is centred on a quarter of that rate and the stopband mirrors the passband.
constexpr double kQuarter = 0.25;

std::vector<double> Fir129ImpulseResponse() {
  HalfBandFir129 filter;
  std::vector<double> response;
  for (int n = 0; n < HalfBandFir129::kTaps; ++n) {
    response.push_back(filter.Process(n == 0 ? 1.0 : 0.0));
  }
  return response;
}

// The double-rate kernel, read through both halves of the call: an impulse on the sample half
// gives the even taps, one on the zero half the odd taps. The call's factor of 2 is taken out.
std::vector<double> Decimator65ImpulseResponse() {
  HalfBandDecimator65 sampleHalf;
  HalfBandDecimator65 zeroHalf;
  std::vector<double> response(HalfBandDecimator65::kTaps, 0.0);
  for (std::size_t call = 0; 2 * call < response.size(); ++call) {
    const double even = call == 0 ? sampleHalf.Process(1.0, 0.0) : sampleHalf.Process(0.0, 0.0);
    const double odd = call == 0 ? zeroHalf.Process(0.0, 1.0) : zeroHalf.Process(0.0, 0.0);
    response[2 * call] = even / 2.0;
    if (call > 0)
      response[2 * call - 1] = odd / 2.0;
  }
  return response;
}

double GainDb(const std::vector<double>& impulseResponse, double frequency) {
  std::complex<double> sum = 0.0;
  for (std::size_t n = 0; n < impulseResponse.size(); ++n) {
    sum += impulseResponse[n] * std::polar(1.0, -2.0 * std::numbers::pi * frequency * static_cast<double>(n));
  }
  return 20.0 * std::log10(std::abs(sum));
}

struct BandFigures {
  double passbandRippleDb;      // largest deviation from 0 dB over the passband
  double stopbandAttenuationDb; // smallest attenuation over the stopband
};

BandFigures Measure(const std::vector<double>& impulseResponse, double passbandEdge) {
  constexpr int kPointsPerBand = 2000;
  BandFigures figures{0.0, 1e9};
  for (int i = 0; i <= kPointsPerBand; ++i) {
    const double offset = passbandEdge * i / kPointsPerBand;
    figures.passbandRippleDb = std::max(figures.passbandRippleDb, std::fabs(GainDb(impulseResponse, offset)));
    figures.stopbandAttenuationDb =
        std::min(figures.stopbandAttenuationDb, -GainDb(impulseResponse, 0.5 - passbandEdge + offset));
  }
  return figures;
}

struct HalfBandCase {
  const char* name;
  std::vector<double> (*impulseResponse)();
  double passbandEdge; // the stopband starts at 0.5 minus this
  double maxRippleDb;
  double minAttenuationDb;
};

// The 129-tap kernel's transition spans a quarter plus or minus 0.025, the 65-tap one's plus or
// minus 0.05. Measured over these bands: 0.00014 dB ripple and 95.6 dB attenuation for either.
const HalfBandCase kCases[] = {
    {"Fir129", Fir129ImpulseResponse, 0.225, 0.0005, 94.0},
    {"Decimator65", Decimator65ImpulseResponse, 0.2, 0.0005, 94.0},
};

void PrintTo(const HalfBandCase& c, std::ostream* os) {
  *os << c.name;
}

class HalfBandResponse : public testing::TestWithParam<HalfBandCase> {};

TEST_P(HalfBandResponse, MeetsItsPassbandRippleAndStopbandAttenuation) {
  const HalfBandCase& c = GetParam();
  const BandFigures figures = Measure(c.impulseResponse(), c.passbandEdge);
  std::printf("%s: passband to %.3f ripple %.6f dB, stopband from %.3f attenuation %.2f dB\n", c.name,
              c.passbandEdge, figures.passbandRippleDb, 0.5 - c.passbandEdge, figures.stopbandAttenuationDb);
  RecordProperty("passband_ripple_dB", std::to_string(figures.passbandRippleDb));
  RecordProperty("stopband_attenuation_dB", std::to_string(figures.stopbandAttenuationDb));
  EXPECT_LT(figures.passbandRippleDb, c.maxRippleDb);
  EXPECT_GT(figures.stopbandAttenuationDb, c.minAttenuationDb);
}

TEST_P(HalfBandResponse, IsHalfwayDownAtAQuarterOfItsRate) {
  EXPECT_NEAR(GainDb(GetParam().impulseResponse(), kQuarter), 20.0 * std::log10(0.5), 0.001);
}

INSTANTIATE_TEST_SUITE_P(Kernels, HalfBandResponse, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HalfBandCase>& kernel) {
                           return kernel.param.name;
                         });

} // namespace
