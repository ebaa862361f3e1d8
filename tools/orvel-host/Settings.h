#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "tools/orvel-host/Console.h"
#include "tools/orvel-host/Parameters.h"

namespace orvel::host {

// Parameters set from the command line by name and by what `params` shows. Main thread.

struct Setting {
  std::string name;
  std::string text;
};

// "NAME=TEXT", split at the first "="; throws UsageError for a text without one or without a name.
Setting ParseSetting(std::string_view text);

// The parameter of that name, or of that name in other letter case when only one has it. Throws
// UsageError for any other name, suggesting the nearest names (or listing all when none is near).
const HostParameter& FindParameter(const std::vector<HostParameter>& parameters, std::string_view name);

// The names nearest to a mistyped one, nearest first; none when nothing is near.
std::vector<std::string> NearestNames(const std::vector<std::string>& names, std::string_view typed);

// A typed text to a normalised value through the parameter's own display and taper, as when a
// user types a value: a number with or without its unit (a blank between them is allowed), or
// "on" and "off" for a switch. A number outside the range is limited to it, with a warning on the
// console. Throws UsageError naming the range when the display refuses the text.
double NormalizedFromText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter,
                          std::string_view text, const Console& console);

// Each setting in order: found, read and sent to the instance as a host update.
void ApplySettings(AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters,
                   const std::vector<Setting>& settings, const Console& console);

} // namespace orvel::host
