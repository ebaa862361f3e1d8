/*
 * Maps normalised host values to and from a two-state value.
 */
#pragma once

#include <memory>

#include "platform/aax/AAX_ITaperDelegate.h"

// Off at 0, on for any normalised value above it.
template <typename T> class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
  std::unique_ptr<AAX_ITaperDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CBinaryTaperDelegate>(*this);
  }
  T GetMinimumValue() const override { return false; }
  T GetMaximumValue() const override { return true; }
  T ConstrainRealValue(T value) const override { return value; }
  // Any value above 0 is on, so 0.001 gives true, while 0 and negative values give false. The
  // reverse direction gives exactly 0 or 1.
  T NormalizedToReal(double normalizedValue) const override { return normalizedValue > 0.0; }
  double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};
