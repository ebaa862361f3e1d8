/*
 * One-in one-out 129-tap half-band filter whose input carries a tiny offset that flips sign on
 * every call and is subtracted from the output.
 */
#include "dsp/HalfBandFir129.h"

#include "dsp/HalfBandTaps.h"
#include "dsp/NonFinite.h"

#include <algorithm>

double HalfBandFir129::Process(double x) {
  // The sign flips before use: from 1e-15 the first call adds -1e-15, the second +1e-15, and so
  // on.
  const double offset = -mOffset;
  mOffset = offset;
  std::copy_backward(mHistory.begin(), mHistory.end() - 1, mHistory.end());
  mHistory[0] = x + offset;

  // Outermost pair first, centre tap last; the zero taps are multiplied like the others.
  const std::array<double, kTaps>& h = mHistory;
  const std::array<double, 65>& c = half_band_taps::k129;
  double sum = (h[0] + h[128]) * c[0];
  for (std::size_t k = 1; k < 64; ++k) {
    sum = sum + (h[k] + h[128 - k]) * c[k];
  }
  sum = sum + h[64] * c[64];
  return sum - offset;
}

bool HalfBandFir129::HoldsNonFinite() const {
  return AnyNonFinite(mHistory.data(), mHistory.size());
}
