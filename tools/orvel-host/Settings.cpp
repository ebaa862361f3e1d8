/*
 * Turns command-line settings into parameter updates on a plug-in instance. ApplySettings takes
 * each parsed NAME=TEXT in order and resolves the name with FindParameter: an exact match first,
 * then a unique caseless one, else a UsageError that suggests nearby names found by EditDistance.
 * NormalizedFromText then rewrites the text into what the parameter's own display parses. Value
 * texts and on/off become shown texts, numbers a double cannot hold are pulled to a range end, and
 * the unit is respelled. The plug-in's GetParameterValueFromString gives the normalised value, and
 * a refusal becomes a UsageError that names the accepted range.
 */
#include "tools/orvel-host/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/host-side/HostString.h"

namespace orvel::host {

namespace {

// Each byte goes to std::tolower through unsigned char, so bytes above 127 reach it as valid
// values rather than negative ones.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Blanks around a text, a line end's carriage return among them.
std::string Trimmed(std::string_view text) {
  constexpr const char* kBlanks = " \t\r";
  // An empty or all-blank text gives an empty string. Otherwise the result runs from the first to
  // the last non-blank byte, so "  Gain \r" gives "Gain".
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) between two texts, ignoring
// letter case; three rows at a time.
size_t EditDistance(std::string_view a, std::string_view b) {
  const std::string x = Lowered(a);
  const std::string y = Lowered(b);
  // before, previous and row hold rows i-2, i-1 and i of the table over prefixes. The two swaps at
  // the end of each i rotate them, so no row is allocated inside the loop.
  std::vector<size_t> before(y.size() + 1);
  std::vector<size_t> previous(y.size() + 1);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j)
    previous[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours costs one edit taken from row i-2, which exists only from i=2. For
      // "gain" against "gian", at i=3 and j=3 the swap gives before[1]+1 = 1, the final "n"
      // matches, and the distance is 1 rather than 2.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  // After the last rotation, previous is the row for all of x. With x empty the loop is skipped
  // and the result is the length of y.
  return previous[y.size()];
}

// What the user typed, quoted, cut short when long: an error echoes a line, not a megabyte.
constexpr size_t kLongestEcho = 64;
// A 100-character text echoes its first 64 characters in quotes, followed by "... (100
// characters)".
std::string Echoed(std::string_view typed) {
  if (typed.size() <= kLongestEcho)
    return "\"" + std::string(typed) + "\"";
  return "\"" + std::string(typed.substr(0, kLongestEcho)) + "\"... (" + std::to_string(typed.size()) +
         " characters)";
}

constexpr const char* kNamesHint = "see 'orvel-host params' for the names";

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Joins quoted names with ", " and puts lastJoin before the last: A, B, C with " or " read "A",
// "B" or "C". One name stands alone, and no names give an empty string.
std::string Listed(const std::vector<std::string>& names, const char* lastJoin) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? lastJoin : ", ") + Quoted(names[i]);
  return text;
}

// A switch is described first. Value texts are listed only for a parameter with a numeric range,
// and any other parameter is described by its two end texts.
std::string RangeText(const HostParameter& parameter) {
  if (parameter.IsSwitch())
    return "on or off (" + parameter.minText + " or " + parameter.maxText + ")";
  std::string texts;
  for (const HostParameter::ValueText& value : parameter.valueTexts)
    texts += (texts.empty() ? "" : ", ") + value.text;
  if (parameter.minNumber)
    return "a number from " + parameter.minText + " to " + parameter.maxText +
           (texts.empty() ? "" : " or one of " + texts);
  return "a text from " + parameter.minText + " to " + parameter.maxText;
}

// Letters only, in lower case: "10 kHz" and "10kHz" are the same text.
std::string Squeezed(std::string_view text) {
  // Only spaces and tabs are removed and ASCII case lowered; digits and other marks stay, so "10
  // kHz" and "10khz" compare equal.
  std::string squeezed;
  for (const char c : text)
    if (c != ' ' && c != '\t')
      squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return squeezed;
}

// What the user typed as the host's display reads it: one of the plug-in's value texts ("60Hz")
// as the number the host shows for it, "on" and "off" for a switch as the texts of its two ends.
std::string DisplayText(const HostParameter& parameter, std::string_view typed) {
  // Value texts are tried before "on" and "off", so a value text matching either maps to its shown
  // text. Any other text comes back trimmed and otherwise unchanged.
  const std::string text = Trimmed(typed);
  for (const HostParameter::ValueText& value : parameter.valueTexts)
    if (Squeezed(value.text) == Squeezed(text))
      return value.shown;
  if (parameter.IsSwitch()) {
    const std::string lowered = Lowered(text);
    if (lowered == "on")
      return parameter.maxText;
    if (lowered == "off")
      return parameter.minText;
  }
  return text;
}

// A number too large or too small for a double ("1e309", "1e-400") as the nearest the display
// reads: the end of the range it lies beyond, or 0; nothing for any other text.
std::optional<std::string> WithinDouble(const HostParameter& parameter, const std::string& display) {
  // Applies only to numeric parameters. errno is cleared because strtod sets ERANGE for both
  // overflow and underflow. An overflow's infinity picks maxNumber or minNumber by its sign and
  // keeps whatever follows the number, so "1e309 dB" becomes the exact maximum followed by " dB".
  // An underflow becomes "0" plus the rest.
  if (!parameter.minNumber)
    return std::nullopt;
  const char* begin = display.c_str();
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(begin, &end);
  if (end == begin || errno != ERANGE)
    return std::nullopt;
  const std::string rest(end);
  if (std::isinf(number))
    return (number > 0 ? ExactNumber(*parameter.maxNumber) : ExactNumber(*parameter.minNumber)) + rest;
  return "0" + rest;
}

} // namespace

// The split is at the first "=", so "a=b=c" names "a" with text "b=c". The name is trimmed here,
// while the text keeps its blanks until NormalizedFromText trims it. "=5" and "Gain" both throw.
Setting ParseSetting(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || Trimmed(text.substr(0, equals)).empty())
    throw UsageError("--set takes NAME=TEXT, such as --set \"Output=-2\", not " + Echoed(text));
  return {Trimmed(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::vector<std::string> NearestNames(const std::vector<std::string>& names, std::string_view typed) {
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& name : names) {
    // The allowance is a third of the name's length in edits, never fewer than 2. "Frequency" (9
    // letters) allows 3, so "Freqency" at distance 1 is near.
    const size_t allowed = std::max<size_t>(2, name.size() / 3);
    // Lengths further apart than that are further apart in edits too: a long line costs nothing.
    const size_t apart = name.size() > typed.size() ? name.size() - typed.size() : typed.size() - name.size();
    if (apart > allowed)
      continue;
    const size_t distance = EditDistance(name, typed);
    if (distance <= allowed)
      near.emplace_back(distance, name);
  }
  // stable_sort keeps parameter order among equal distances, and only the first three names are
  // kept.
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
    // An exact match wins at once, even over caseless matches seen earlier.
    if (parameter.name == name)
      return parameter;
    if (Lowered(parameter.name) == Lowered(name)) {
      caseless = &parameter;
      ++caselessMatches;
    }
    names.push_back(parameter.name);
  }
  // A caseless match counts only when it is the only one. Two names that differ only in case fall
  // through to the suggestions.
  if (caselessMatches == 1)
    return *caseless;
  const std::vector<std::string> nearest = NearestNames(names, name);
  if (!nearest.empty())
    throw UsageError("unknown parameter " + Echoed(name) + "; did you mean " + Listed(nearest, " or ") + "?",
                     kNamesHint);
  throw UsageError("unknown parameter " + Echoed(name) + "; the parameters are " + Listed(names, " and "),
                   kNamesHint);
}

double NormalizedFromText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter,
                          std::string_view text, const Console& console) {
  // text is the user's raw text and is what the messages echo; display is what goes on toward the
  // plug-in.
  std::string display = DisplayText(parameter, text);
  bool beyond = false;
  if (const std::optional<std::string> within = WithinDouble(parameter, display)) {
    display = *within;
    beyond = true;
  }
  const std::optional<NumberWithUnit> number = ReadNumber(display);
  const bool numberExpected = parameter.minNumber.has_value();
  // refuse builds the error without throwing it, so each use site throws. The error echoes the
  // text as typed and describes the whole range.
  const auto refuse = [&] {
    return UsageError("parameter " + Quoted(parameter.name) + " does not take " + Echoed(text) + ": give " +
                          RangeText(parameter),
                      "see 'orvel-host params' for every range");
  };
  // A numeric parameter refuses text that does not read as a number, or whose unit differs from
  // the parameter's unit ignoring case.
  if (numberExpected &&
      (!number || (!number->unit.empty() && Lowered(number->unit) != Lowered(parameter.unit))))
    throw refuse();
  // The display reads the number and its unit as the plug-in writes them.
  const std::string typed = numberExpected
                                ? Trimmed(display.substr(0, display.size() - number->unit.size())) +
                                      (number->unit.empty() ? "" : parameter.unit)
                                : display;
  double normalized = 0.0;
  // typed is the trimmed number followed directly by parameter.unit as spelled, so a display of
  // "-2 db" for unit "dB" goes as "-2dB". A bare number goes alone, and a non-numeric parameter's
  // display goes unchanged. A failed call or a non-finite result refuses the text.
  if (effect.GetParameterValueFromString(parameter.id.c_str(), &normalized, HostString(typed)) !=
          AAX_SUCCESS ||
      !std::isfinite(normalized))
    throw refuse();
  // Either warning shows the value actually reached, read back through TextAt at the normalised
  // value. number is dereferenced only when numberExpected holds, and then the check above
  // guarantees it has a value.
  if (beyond)
    console.Warn(Echoed(parameter.name + "=" + Trimmed(text)) +
                 " is beyond what a double holds; limited to " + TextAt(effect, parameter, normalized));
  else if (numberExpected && (number->number < *parameter.minNumber || number->number > *parameter.maxNumber))
    console.Warn(parameter.name + "=" + Trimmed(text) + " is outside " + parameter.minText + " .. " +
                 parameter.maxText + "; limited to " + TextAt(effect, parameter, normalized));
  return normalized;
}

void ApplySettings(AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters,
                   const std::vector<Setting>& settings, const Console& console) {
  // Settings apply one at a time, so a later setting of the same parameter overrides an earlier
  // one. A throw leaves the earlier settings already sent.
  for (const Setting& setting : settings) {
    const HostParameter& parameter = FindParameter(parameters, setting.name);
    UpdateParameter(effect, parameter, NormalizedFromText(effect, parameter, setting.text, console));
  }
}

} // namespace orvel::host
