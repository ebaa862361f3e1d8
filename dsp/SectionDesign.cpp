#include "dsp/SectionDesign.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kQuarterTurn = kPi * 0.5;
constexpr double kAngleBelowNyquist = 0.49 * kPi;

void DesignPair(SectionBank& sections, std::size_t role, double g, double k, double m0, double m1, double m2,
                double A, double sqrtA) {
  for (std::size_t i = role; i < role + 2; ++i) {
    sections[i].SetCoefficients(g, k);
    sections[i].SetWeights(m0, m1, m2);
    sections[i].SetGain(A, sqrtA);
  }
}

} // namespace

double WarpedCorner(double angle) {
  return std::tan(angle < kQuarterTurn ? angle : kAngleBelowNyquist);
}

void DesignSections(const SectionDesignInputs& in, double fs, SectionBank& sections) {
  // Every angle is formed left to right: frequency, divided by the rate, times pi.
  {
    const double m = in.lowBoostMultiplier;
    const double g = WarpedCorner(m * in.lowBoostFrequency / fs * kPi);
    const double k = 1.0 / (m * 0.05);
    DesignPair(sections, kBoostLowPass, g, k, 0.0, 0.0, 1.0, 1.0, 1.0);
  }
  {
    const double g = WarpedCorner(in.lowAttenFrequency / fs * kPi);
    const double k = 8.333333333333334; // 1 / 0.12
    DesignPair(sections, kAttenLowPass, g, k, 0.0, 0.0, 1.0, 1.0, 1.0);
  }
  {
    // Half the frequency against fs puts the bell at bellFrequency for the doubled rate it runs at.
    const double Q = in.bellQ;
    const double A = std::pow(10.0, Q * 1.1 * in.highBoostDb / 40.0);
    const double sqrtA = std::sqrt(A);
    const double k = 1.0 / (A * Q);
    const double g = WarpedCorner(static_cast<double>(in.bellFrequency) * 0.5 / fs * kPi);
    DesignPair(sections, kBell, g, k, 1.0, (A * A - 1.0) * k, 0.0, A, sqrtA);
  }
  {
    const double A = std::pow(10.0, in.highAttenDb / 40.0);
    const double sqrtA = std::sqrt(A);
    const double k = 2.380952380952381; // 1 / 0.42
    const double g = WarpedCorner(static_cast<double>(in.shelfFrequency) / fs * kPi) * sqrtA;
    DesignPair(sections, kShelf, g, k, A * A, (1.0 - A) * k * A, 1.0 - A * A, A, sqrtA);
  }
  {
    // Runs at the doubled rate but takes 15000 against fs: its corner sits at 30 kHz.
    const double g = WarpedCorner(15000.0 / fs * kPi);
    const double k = 1.4144271570014144; // 1 / 0.707
    DesignPair(sections, kTopLowPass, g, k, 0.0, 0.0, 1.0, 1.0, 1.0);
  }
  {
    const double g = WarpedCorner(2.0 / fs * kPi);
    const double k = 1.6666666666666667; // 1 / 0.6
    DesignPair(sections, kDcHighPass, g, k, 1.0, -1.6666666666666667, -1.0, 1.0, 1.0);
  }
}
