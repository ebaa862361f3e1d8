/*
 * Filters each pair of double-rate values with the folded 65-tap kernel and returns one value per
 * pair, shifting the history once per value.
 */
#include "dsp/HalfBandDecimator65.h"

#include "dsp/HalfBandTaps.h"
#include "dsp/NonFinite.h"

#include <algorithm>

double HalfBandDecimator65::Process(double a, double b) {
  std::copy_backward(mHistory.begin(), mHistory.end() - 1, mHistory.end());
  mHistory[0] = a;

  // Outermost pair first, centre tap last; the zero taps are multiplied like the others.
  const std::array<double, kTaps>& h = mHistory;
  const std::array<double, 33>& c = half_band_taps::k65;
  double sum = (h[0] + h[64]) * c[0];
  for (std::size_t k = 1; k < 32; ++k) {
    sum = sum + (h[k] + h[64 - k]) * c[k];
  }
  sum = sum + h[32] * c[32];

  // The second shift comes after the sum, so b sits at h[0] and a at h[1] when the next call sums.
  std::copy_backward(mHistory.begin(), mHistory.end() - 1, mHistory.end());
  mHistory[0] = b;
  return sum + sum;
}

bool HalfBandDecimator65::HoldsNonFinite() const {
  return AnyNonFinite(mHistory.data(), mHistory.size());
}
