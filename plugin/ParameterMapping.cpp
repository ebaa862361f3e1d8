/*
 * Translates one parameter's value into the matching SignalPath setting. Knob values are scaled or
 * converted before they are set. Selector values become positions only after a range check.
 */
#include "plugin/ParameterMapping.h"

#include "dsp/LinearRangeMap.h"
#include "plugin/ParamIndex.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

std::optional<std::size_t> Position(double v, std::size_t positionCount) {
  // Written as a negated test so that NaN is rejected too. Values in (-1, count) pass and are
  // truncated toward zero: 2.7 gives 2 and -0.5 gives 0.
  if (!(v > -1.0 && v < static_cast<double>(positionCount)))
    return std::nullopt;
  return static_cast<std::size_t>(static_cast<std::int32_t>(v));
}

} // namespace

void ApplyParameterValue(SignalPath& path, int index, double value) {
  switch (index) {
  case kLowBoost:
    path.SetLowBoost(value);
    break;
  case kLowAtten:
    path.SetLowAtten(value);
    break;
  case kHighBoost:
    // The table's 0..10 range becomes 0..22 here; High Atten below becomes 0..-20.
    path.SetHighBoostDb(value * 2.2);
    break;
  case kHighAtten:
    path.SetHighAttenDb(value * -2.0);
    break;
  case kHighBandwidth: {
    LinearRangeMap bandwidthMap;
    bandwidthMap.Set(value, 0.0, 10.0, 0.8, 0.4);
    path.SetBellQ(bandwidthMap.result);
    break;
  }
  case kOutput:
    // Converts decibels to a linear factor: -12 gives about 0.251, 0 gives 1, and +12 about 3.98.
    path.SetOutputGain(std::pow(10.0, value / 20.0));
    break;
  case kLowFrequency:
    if (const auto n = Position(value, SignalPath::kLowFrequencyPositions))
      path.SetLowFrequencyPosition(*n);
    break;
  case kHighFrequency:
    if (const auto n = Position(value, SignalPath::kBellPositions))
      path.SetBellPosition(*n);
    break;
  case kHighAttenFrequency:
    if (const auto n = Position(value, SignalPath::kShelfPositions))
      path.SetShelfPosition(*n);
    break;
  case kBypass:
    if (const auto n = Position(value, 2))
      path.SetEngaged(*n == 1);
    break;
  case kOversampling:
    if (const auto n = Position(value, 2))
      path.SetOversampling(*n == 1);
    break;
  default:
    break;
  }
}
