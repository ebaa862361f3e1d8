#pragma once

#include <array>

// 65-tap half-band 2:1 decimator: takes the two double-rate values of one base-rate period and
// returns one base-rate value, scaled by 2 to make up for the zero-stuffed half of the stream.
class HalfBandDecimator65 {
public:
  static constexpr int kTaps = 65;

  // a: the earlier value (the sample), b: the later one (the zero that follows). The result
  // belongs to the instant of a; b enters the sum from the next call on.
  double Process(double a, double b);

  void Reset() { mHistory.fill(0.0); }

  bool HoldsNonFinite() const;

  // Newest first.
  const std::array<double, kTaps>& History() const { return mHistory; }
  void SetHistory(const std::array<double, kTaps>& newestFirst) { mHistory = newestFirst; }

private:
  std::array<double, kTaps> mHistory{};
};
