#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/aax/AAX_IACFEffectParameters.h"

namespace orvel::host {

// The host parameters of an initialised instance, as the host interface shows them. Main thread.
struct HostParameter {
  std::string id;
  std::string name;
  // What the host can tell of the value's kind: "bool" for a discrete parameter of two steps;
  // otherwise "double" when the display shows decimals (the texts at 0, 0.5 and 1 are read as
  // numbers and one has a decimal point), else "int" (whole numbers, or a list of texts).
  std::string type;
  int32_t steps = 0;
  bool discrete = false;
  bool automatable = false;
  bool masterBypass = false;
  double defaultNormalized = 0.0;
  std::string defaultText; // the default's display text, without a length limit
  // The range as the display shows it: the texts at the normalised values 0 and 1, and when
  // both are numbers, those numbers and the unit that follows them ("dB", or none).
  std::string minText;
  std::string maxText;
  std::optional<double> minNumber;
  std::optional<double> maxNumber;
  std::string unit;
  // The plug-in's own texts of a stepped parameter's values, as its editor shows them ("20Hz"),
  // by the number the host shows for each ("0").
  struct ValueText {
    std::string shown;
    std::string text;
  };
  std::vector<ValueText> valueTexts;

  // Two positions: a discrete parameter of two steps, or whole numbers from 0 to 1.
  bool IsSwitch() const;
};

// In the instance's order (GetParameterIDFromIndex), with the value texts when the instance
// offers them (iplug::IParameterTexts). Throws HostError when a query fails.
std::vector<HostParameter> ListParameters(AAX_IACFEffectParameters& effect);

// The display's text of the normalised value, or of the current value.
std::string TextAt(const AAX_IACFEffectParameters& effect, const HostParameter& parameter, double normalized);
std::string CurrentText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter);
double CurrentNormalized(const AAX_IACFEffectParameters& effect, const HostParameter& parameter);

// The number at the start of a display text and what follows it (blanks trimmed); nothing when
// the text does not start with a finite number.
struct NumberWithUnit {
  double number;
  std::string unit;
};
std::optional<NumberWithUnit> ReadNumber(std::string_view text);

// A double as text that reads back to the same double.
std::string ExactNumber(double value);

// The host's parameter update, then new coefficients. Throws HostError when either fails.
void UpdateParameter(AAX_IACFEffectParameters& effect, const HostParameter& parameter, double normalized);

struct ParameterValue {
  std::string name;
  double value = 0.0; // plain from the state chunk, else the normalised value
  double normalized = 0.0;
  std::string text;
};

struct FinalValues {
  bool fromStateChunk = false;
  std::vector<ParameterValue> values; // the plug-in's parameters: all but the master bypass
};

// The plug-in's parameter values as they stand. The host interface shows only normalised values
// and display texts, so plain values come from the saved state when the instance gives one of
// the plug-in's layout: 12 bytes of editor state, then one little-endian float64 per parameter
// in order. Otherwise the values are the normalised ones.
FinalValues ReadFinalValues(const AAX_IACFEffectParameters& effect,
                            const std::vector<HostParameter>& parameters);

} // namespace orvel::host
