#pragma once

#include <memory>

#include "platform/aax/AAX_ITaperDelegate.h"
#include "platform/iplug/IParam.h"

namespace iplug {

// A host parameter's taper that follows a framework parameter: its range, shape and constrain.
// The framework parameter must outlive every use of the taper.
template <typename T> class AAX_CIPlugTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
  explicit AAX_CIPlugTaperDelegate(const IParam& param) : mParam(&param) {}

  std::unique_ptr<AAX_ITaperDelegate<T>> Clone() const override {
    return std::make_unique<AAX_CIPlugTaperDelegate>(*this);
  }
  T GetMinimumValue() const override { return static_cast<T>(mParam->GetMin()); }
  T GetMaximumValue() const override { return static_cast<T>(mParam->GetMax()); }
  T ConstrainRealValue(T value) const override { return static_cast<T>(mParam->Constrain(value)); }
  T NormalizedToReal(double normalizedValue) const override {
    return static_cast<T>(mParam->FromNormalized(normalizedValue));
  }
  double RealToNormalized(T realValue) const override { return mParam->ToNormalized(realValue); }

private:
  const IParam* mParam;
};

} // namespace iplug
