/*
 * Maps host-normalised values in 0..1 linearly onto the range from mMinimum to mMaximum and back.
 * NormalizedToReal and ConstrainRealValue both go through Constrain, which rounds to the nearest
 * 1/RealPrecision and clamps between the smaller and larger end, so the minimum may exceed the
 * maximum. A range of a single point gives that point for any input and 0.5 as its normalised
 * value.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/aax/AAX_ITaperDelegate.h"

// A straight line from the minimum to the maximum, with values rounded to 1/RealPrecision.
template <typename T, int32_t RealPrecision = 1>
class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate<T> {
  static_assert(RealPrecision > 0, "values are rounded to a positive fraction");

public:
  AAX_CLinearTaperDelegate(T minimum, T maximum) : mMinimum(minimum), mMaximum(maximum) {}

  std::unique_ptr<AAX_ITaperDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CLinearTaperDelegate>(*this);
  }
  T GetMinimumValue() const override { return mMinimum; }
  T GetMaximumValue() const override { return mMaximum; }
  T ConstrainRealValue(T value) const override {
    return static_cast<T>(Constrain(static_cast<double>(value)));
  }

  T NormalizedToReal(double normalizedValue) const override {
    // Limiting n first keeps the intermediate within the range of T; NaN counts as 0.
    const double n = !(normalizedValue > 0.0) ? 0.0 : std::min(normalizedValue, 1.0);
    const double a = static_cast<double>(mMinimum);
    const double b = static_cast<double>(mMaximum);
    // With minimum 10, maximum 20 and n 0.25 this is 12.5, which Round turns into 13 at
    // RealPrecision 1.
    return static_cast<T>(Constrain((b - a) * n + a));
  }

  double RealToNormalized(T realValue) const override {
    // Equal ends would divide by zero below, so every value sits in the middle.
    if (mMinimum == mMaximum)
      return 0.5;
    const double a = static_cast<double>(mMinimum);
    const double b = static_cast<double>(mMaximum);
    // The value is rounded and clamped first: on 0..10 at RealPrecision 1, 2.5 becomes 3 and gives
    // 0.3.
    return (static_cast<double>(ConstrainRealValue(realValue)) - a) / (b - a);
  }

private:
  // Rounds halves up: at RealPrecision 4, 2.3 gives floor(9.2 + 0.5) / 4 = 2.25.
  static double Round(double value) { return std::floor(value * RealPrecision + 0.5) / RealPrecision; }

  double Constrain(double value) const {
    const double a = static_cast<double>(mMinimum);
    const double b = static_cast<double>(mMaximum);
    if (mMinimum == mMaximum)
      return a;
    return std::clamp(Round(value), std::min(a, b), std::max(a, b));
  }

  T mMinimum;
  T mMaximum;
};
