/*
 * Reads the parameters of an effect instance through its AAX parameter interface. Each parameter
 * is described by name, steps, default and display range, with a type guessed from its display
 * texts. When the instance offers the IParameterTexts interface, its value texts are read too.
 * Every interface call goes through Check, which turns a failed result into a HostError naming the
 * call and the parameter id. The same helpers read current values and texts, push host updates
 * followed by new coefficients, and read final values, with plain values taken from the saved
 * state chunk when it is long enough.
 */
#include "tools/orvel-host/Parameters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/iplug/ParameterTexts.h"
#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/StateChunk.h"
#include "tools/orvel-host/host-side/HostString.h"

namespace orvel::host {

namespace {

// Longer than any display text, so that no text is cut.
constexpr int32_t kUnlimitedText = 256;

void Check(AAX_Result result, const std::string& call) {
  if (result != AAX_SUCCESS)
    throw HostError(call + " failed with result " + std::to_string(result));
}

void Check(AAX_Result result, const char* call, const std::string& id) {
  Check(result, std::string(call) + "(\"" + id + "\")");
}

// kUnlimitedText is passed as the length limit, so the text comes back uncut.
std::string TextOf(const AAX_IACFEffectParameters& effect, const std::string& id, double normalized) {
  HostString text;
  Check(effect.GetParameterStringFromValue(id.c_str(), normalized, &text, kUnlimitedText),
        "GetParameterStringFromValue", id);
  return text.Text();
}

std::string InferType(const AAX_IACFEffectParameters& effect, const HostParameter& parameter) {
  // A two-step discrete parameter is a bool without any probing.
  if (parameter.discrete && parameter.steps == 2)
    return "bool";
  // One probe whose leading number has a decimal point makes it double. For "-6.0 dB", strtod
  // stops after "-6.0", which has a '.'. If all three texts look like "12 ms", the result is int.
  for (const double probe : {0.0, 0.5, 1.0}) {
    const std::string text = TextOf(effect, parameter.id, probe);
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // memchr looks only within the parsed number, so a '.' in the unit does not count.
    if (end != text.c_str() && std::memchr(text.c_str(), '.', static_cast<size_t>(end - text.c_str())))
      return "double";
  }
  return "int";
}

HostParameter Describe(const AAX_IACFEffectParameters& effect, const std::string& id, bool masterBypass) {
  HostParameter parameter;
  parameter.id = id;
  parameter.masterBypass = masterBypass;
  HostString name;
  Check(effect.GetParameterName(id.c_str(), &name), "GetParameterName", id);
  parameter.name = name.Text();
  Check(effect.GetParameterNumberOfSteps(id.c_str(), &parameter.steps), "GetParameterNumberOfSteps", id);
  AAX_EParameterType type = AAX_eParameterType_Continuous;
  Check(effect.GetParameterType(id.c_str(), &type), "GetParameterType", id);
  parameter.discrete = type == AAX_eParameterType_Discrete;
  AAX_CBoolean automatable = 0;
  Check(effect.GetParameterIsAutomatable(id.c_str(), &automatable), "GetParameterIsAutomatable", id);
  parameter.automatable = automatable != 0;
  Check(effect.GetParameterDefaultNormalizedValue(id.c_str(), &parameter.defaultNormalized),
        "GetParameterDefaultNormalizedValue", id);
  parameter.defaultText = TextOf(effect, id, parameter.defaultNormalized);
  parameter.minText = TextOf(effect, id, 0.0);
  parameter.maxText = TextOf(effect, id, 1.0);
  // Numbers and unit are set only when both ends parse, and the unit comes from the minimum's
  // text.
  const std::optional<NumberWithUnit> low = ReadNumber(parameter.minText);
  const std::optional<NumberWithUnit> high = ReadNumber(parameter.maxText);
  if (low && high) {
    parameter.minNumber = low->number;
    parameter.maxNumber = high->number;
    parameter.unit = low->unit;
  }
  // Inferred last, because InferType reads the discrete flag and steps filled above.
  parameter.type = InferType(effect, parameter);
  return parameter;
}

// A failed count gives no value texts rather than an error, and entries that fail or are empty are
// skipped; each value is keyed by its ExactNumber text.
std::vector<HostParameter::ValueText> ValueTexts(const iplug::IParameterTexts& texts, const std::string& id) {
  int32_t count = 0;
  std::vector<HostParameter::ValueText> found;
  if (texts.GetDisplayTextCount(id.c_str(), &count) != AAX_SUCCESS)
    return found;
  for (int32_t index = 0; index < count; ++index) {
    double value = 0.0;
    HostString text;
    if (texts.GetDisplayText(id.c_str(), index, &value, &text) != AAX_SUCCESS || text.Text().empty())
      continue;
    found.push_back({ExactNumber(value), text.Text()});
  }
  return found;
}

std::vector<HostParameter> ListWithTexts(const AAX_IACFEffectParameters& effect,
                                         const iplug::IParameterTexts* texts) {
  int32_t count = 0;
  Check(effect.GetNumberOfParameters(&count), "GetNumberOfParameters");
  HostString masterId;
  // A failed master bypass query is not an error; then no parameter is flagged as the master
  // bypass.
  const bool hasMaster = effect.GetMasterBypassParameter(&masterId) == AAX_SUCCESS;
  std::vector<HostParameter> parameters;
  for (int32_t index = 0; index < count; ++index) {
    HostString id;
    Check(effect.GetParameterIDFromIndex(index, &id),
          "GetParameterIDFromIndex(" + std::to_string(index) + ")");
    // Each call to Describe makes further interface calls, so a failure on any parameter aborts
    // the whole list.
    parameters.push_back(Describe(effect, id.Text(), hasMaster && id.Text() == masterId.Text()));
    if (texts)
      parameters.back().valueTexts = ValueTexts(*texts, id.Text());
  }
  return parameters;
}

} // namespace

bool HostParameter::IsSwitch() const {
  // The second case is a parameter typed int whose display range reads 0 to 1. Comparing an empty
  // optional with 0.0 gives false.
  return (discrete && steps == 2) || (type == "int" && minNumber == 0.0 && maxNumber == 1.0);
}

std::optional<NumberWithUnit> ReadNumber(std::string_view text) {
  const std::string copy(text);
  const char* begin = copy.c_str();
  // Only spaces are skipped before the number.
  while (*begin == ' ')
    ++begin;
  char* end = nullptr;
  const double number = std::strtod(begin, &end);
  // Rejects text with no number, and also inf or nan, which strtod accepts. For "-12.5 dB" the
  // result is -12.5 with unit "dB".
  if (end == begin || !std::isfinite(number))
    return std::nullopt;
  std::string unit(end);
  unit.erase(0, unit.find_first_not_of(' '));
  // For an all-blank unit the first erase empties it; find_last_not_of then gives npos, and npos +
  // 1 wraps to 0, erasing nothing.
  unit.erase(unit.find_last_not_of(' ') + 1);
  return NumberWithUnit{number, unit};
}

std::string ExactNumber(double value) {
  char text[32];
  // Seventeen significant digits let any double read back exactly; 0.1 becomes
  // "0.10000000000000001".
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::vector<HostParameter> ListParameters(AAX_IACFEffectParameters& effect) {
  void* offered = nullptr;
  // The texts interface is optional; a failed query or a null pointer leaves texts null, and the
  // listing skips value texts.
  const iplug::IParameterTexts* texts =
      effect.QueryInterface(iplug::IID_IParameterTexts, &offered) == ACF_OK && offered
          ? static_cast<iplug::IParameterTexts*>(offered)
          : nullptr;
  const std::vector<HostParameter> parameters = ListWithTexts(effect, texts);
  // Released only after listing, since ListWithTexts uses the pointer.
  if (texts)
    static_cast<iplug::IParameterTexts*>(offered)->Release();
  return parameters;
}

std::string TextAt(const AAX_IACFEffectParameters& effect, const HostParameter& parameter,
                   double normalized) {
  return TextOf(effect, parameter.id, normalized);
}

std::string CurrentText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter) {
  HostString text;
  Check(effect.GetParameterValueString(parameter.id.c_str(), &text, kUnlimitedText),
        "GetParameterValueString", parameter.id);
  return text.Text();
}

double CurrentNormalized(const AAX_IACFEffectParameters& effect, const HostParameter& parameter) {
  double normalized = 0.0;
  Check(effect.GetParameterNormalizedValue(parameter.id.c_str(), &normalized), "GetParameterNormalizedValue",
        parameter.id);
  return normalized;
}

void UpdateParameter(AAX_IACFEffectParameters& effect, const HostParameter& parameter, double normalized) {
  Check(effect.OnHostParamUpdate(parameter.id.c_str(), normalized, AAX_eUpdateSource_Parameter),
        "OnHostParamUpdate", parameter.id);
  // Coefficients are regenerated after every single update, not once per batch.
  Check(effect.GenerateCoefficients(), "GenerateCoefficients", parameter.id);
}

FinalValues ReadFinalValues(const AAX_IACFEffectParameters& effect,
                            const std::vector<HostParameter>& parameters) {
  FinalValues final;
  for (const HostParameter& parameter : parameters) {
    // Skipping the master bypass makes the value order match the plug-in's parameters in the state
    // chunk.
    if (parameter.masterBypass)
      continue;
    ParameterValue value;
    value.name = parameter.name;
    value.normalized = CurrentNormalized(effect, parameter);
    value.value = value.normalized;
    value.text = CurrentText(effect, parameter);
    final.values.push_back(std::move(value));
  }
  const std::optional<std::vector<unsigned char>> state = SavedChunk(effect);
  // The chunk is used only when it holds the head plus 8 bytes per kept parameter; with 5
  // parameters that is kStateHeadBytes + 40. Otherwise each value stays normalised.
  if (state && state->size() >= kStateHeadBytes + 8 * final.values.size()) {
    final.fromStateChunk = true;
    for (size_t i = 0; i < final.values.size(); ++i)
      std::memcpy(&final.values[i].value, state->data() + kStateHeadBytes + 8 * i, sizeof(double));
  }
  return final;
}

} // namespace orvel::host
