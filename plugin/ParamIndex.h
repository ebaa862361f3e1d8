#pragma once

// The parameter indexes. The order is also the order of the saved values, of the host parameter
// identifiers (index + 1) and of the change handler's cases.
enum ParamIndex : int {
  kLowBoost = 0,
  kLowAtten,
  kHighBoost,
  kHighAtten,
  kHighBandwidth,
  kOutput,
  kLowFrequency,
  kHighFrequency,
  kHighAttenFrequency,
  kBypass,
  kOversampling,
  kParamCount
};
