#include "tools/orvel-host/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/host-side/HostString.h"

namespace orvel::host {

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) between two texts, ignoring
// letter case.
size_t EditDistance(std::string_view a, std::string_view b) {
  const std::string x = Lowered(a);
  const std::string y = Lowered(b);
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  for (size_t i = 0; i <= x.size(); ++i)
    d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j)
    d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i)
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}

constexpr const char* kNamesHint = "see 'orvel-host params' for the names";

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Listed(const std::vector<std::string>& names, const char* lastJoin) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? lastJoin : ", ") + Quoted(names[i]);
  return text;
}

std::string RangeText(const HostParameter& parameter) {
  if (parameter.IsSwitch())
    return "on or off (" + parameter.minText + " or " + parameter.maxText + ")";
  if (parameter.minNumber)
    return "a number from " + parameter.minText + " to " + parameter.maxText;
  return "a text from " + parameter.minText + " to " + parameter.maxText;
}

// What the user typed, with "on" and "off" for a switch read as the texts of its two ends.
std::string DisplayText(const HostParameter& parameter, std::string_view typed) {
  const std::string text = Trimmed(typed);
  if (parameter.IsSwitch()) {
    const std::string lowered = Lowered(text);
    if (lowered == "on")
      return parameter.maxText;
    if (lowered == "off")
      return parameter.minText;
  }
  return text;
}

} // namespace

Setting ParseSetting(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || Trimmed(text.substr(0, equals)).empty())
    throw UsageError("--set takes NAME=TEXT, such as --set \"Output=-2\", not \"" + std::string(text) + "\"");
  return {Trimmed(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::vector<std::string> NearestNames(const std::vector<std::string>& names, std::string_view typed) {
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& name : names) {
    const size_t distance = EditDistance(name, typed);
    if (distance <= std::max<size_t>(2, name.size() / 3))
      near.emplace_back(distance, name);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (size_t i = 0; i < near.size() && i < 3; ++i)
    nearest.push_back(near[i].second);
  return nearest;
}

const HostParameter& FindParameter(const std::vector<HostParameter>& parameters, std::string_view name) {
  const HostParameter* caseless = nullptr;
  int caselessMatches = 0;
  std::vector<std::string> names;
  for (const HostParameter& parameter : parameters) {
    if (parameter.name == name)
      return parameter;
    if (Lowered(parameter.name) == Lowered(name)) {
      caseless = &parameter;
      ++caselessMatches;
    }
    names.push_back(parameter.name);
  }
  if (caselessMatches == 1)
    return *caseless;
  const std::vector<std::string> nearest = NearestNames(names, name);
  if (!nearest.empty())
    throw UsageError("unknown parameter " + Quoted(std::string(name)) + "; did you mean " +
                         Listed(nearest, " or ") + "?",
                     kNamesHint);
  throw UsageError("unknown parameter " + Quoted(std::string(name)) + "; the parameters are " +
                       Listed(names, " and "),
                   kNamesHint);
}

double NormalizedFromText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter,
                          std::string_view text, const Console& console) {
  const std::string display = DisplayText(parameter, text);
  const std::optional<NumberWithUnit> number = ReadNumber(display);
  const bool numberExpected = parameter.minNumber.has_value();
  const auto refuse = [&] {
    return UsageError("parameter " + Quoted(parameter.name) + " does not take " + Quoted(std::string(text)) +
                          ": give " + RangeText(parameter),
                      "see 'orvel-host params' for every range");
  };
  if (numberExpected &&
      (!number || (!number->unit.empty() && Lowered(number->unit) != Lowered(parameter.unit))))
    throw refuse();
  // The display reads the number and its unit as the plug-in writes them.
  const std::string typed = numberExpected
                                ? Trimmed(display.substr(0, display.size() - number->unit.size())) +
                                      (number->unit.empty() ? "" : parameter.unit)
                                : display;
  double normalized = 0.0;
  if (effect.GetParameterValueFromString(parameter.id.c_str(), &normalized, HostString(typed)) !=
          AAX_SUCCESS ||
      !std::isfinite(normalized))
    throw refuse();
  if (numberExpected && (number->number < *parameter.minNumber || number->number > *parameter.maxNumber))
    console.Warn(parameter.name + "=" + Trimmed(text) + " is outside " + parameter.minText + " .. " +
                 parameter.maxText + "; limited to " + TextAt(effect, parameter, normalized));
  return normalized;
}

void ApplySettings(AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters,
                   const std::vector<Setting>& settings, const Console& console) {
  for (const Setting& setting : settings) {
    const HostParameter& parameter = FindParameter(parameters, setting.name);
    UpdateParameter(effect, parameter, NormalizedFromText(effect, parameter, setting.text, console));
  }
}

} // namespace orvel::host
