#pragma once

#include <array>

// 129-tap linear-phase half-band low-pass, one value in and one out per call; the oversampled
// clipper runs one in front of it (up-sampler) and one behind it (down-sampler). Every value taken
// in carries a tiny offset of alternating sign that the result gives back, which keeps the
// history clear of denormals on silence.
class HalfBandFir129 {
public:
  static constexpr int kTaps = 129;
  static constexpr double kInitialOffset = 1e-15;

  HalfBandFir129() { Reset(); }

  double Process(double x);

  // Clears the history; the offset keeps its sign, so the alternation goes on across a reset.
  void Reset() { mHistory.fill(0.0); }

  bool HoldsNonFinite() const;

  double Offset() const { return mOffset; }
  // Newest first.
  const std::array<double, kTaps>& History() const { return mHistory; }
  // The offset is left alone.
  void SetHistory(const std::array<double, kTaps>& newestFirst) { mHistory = newestFirst; }

private:
  double mOffset = kInitialOffset;
  std::array<double, kTaps> mHistory{};
};
