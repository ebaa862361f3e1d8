#include "tools/orvel-host/Parameters.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "tools/orvel-host/HostError.h"
#include "tools/orvel-host/host-side/HostString.h"

namespace orvel::host {

namespace {

// Longer than any display text, so that no text is cut.
constexpr int32_t kUnlimitedText = 256;
constexpr size_t kEditorStateBytes = 12;

void Check(AAX_Result result, const std::string& call) {
  if (result != AAX_SUCCESS)
    throw HostError(call + " failed with result " + std::to_string(result));
}

void Check(AAX_Result result, const char* call, const std::string& id) {
  Check(result, std::string(call) + "(\"" + id + "\")");
}

std::string TextAt(const AAX_IACFEffectParameters& effect, const std::string& id, double normalized) {
  HostString text;
  Check(effect.GetParameterStringFromValue(id.c_str(), normalized, &text, kUnlimitedText),
        "GetParameterStringFromValue", id);
  return text.Text();
}

std::string InferType(const AAX_IACFEffectParameters& effect, const HostParameter& parameter) {
  if (parameter.discrete && parameter.steps == 2)
    return "bool";
  for (const double probe : {0.0, 0.5, 1.0}) {
    const std::string text = TextAt(effect, parameter.id, probe);
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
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
  parameter.defaultText = TextAt(effect, id, parameter.defaultNormalized);
  parameter.type = InferType(effect, parameter);
  return parameter;
}

// The instance's saved state, or nothing when it has none.
std::vector<unsigned char> StateChunk(const AAX_IACFEffectParameters& effect) {
  int32_t chunks = 0;
  AAX_CTypeID id = 0;
  uint32_t size = 0;
  if (effect.GetNumberOfChunks(&chunks) != AAX_SUCCESS || chunks < 1 ||
      effect.ChunkIdAtIndex(0, &id) != AAX_SUCCESS || effect.ChunkByteSize(id, &size) != AAX_SUCCESS)
    return {};
  const std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(HostChunkRecord) + size]);
  auto* record = new (storage.get()) HostChunkRecord{};
  record->mSize = static_cast<int32_t>(size);
  record->mChunkID = id;
  if (effect.WriteChunk(id, record) != AAX_SUCCESS || record->mSize < 0 || static_cast<uint32_t>(record->mSize) > size)
    return {};
  const unsigned char* data = storage.get() + kHostChunkHeaderSize;
  return {data, data + record->mSize};
}

} // namespace

std::vector<HostParameter> ListParameters(const AAX_IACFEffectParameters& effect) {
  int32_t count = 0;
  Check(effect.GetNumberOfParameters(&count), "GetNumberOfParameters");
  HostString masterId;
  const bool hasMaster = effect.GetMasterBypassParameter(&masterId) == AAX_SUCCESS;
  std::vector<HostParameter> parameters;
  for (int32_t index = 0; index < count; ++index) {
    HostString id;
    Check(effect.GetParameterIDFromIndex(index, &id), "GetParameterIDFromIndex(" + std::to_string(index) + ")");
    parameters.push_back(Describe(effect, id.Text(), hasMaster && id.Text() == masterId.Text()));
  }
  return parameters;
}

const HostParameter& FindParameter(const std::vector<HostParameter>& parameters, std::string_view name) {
  std::string known;
  for (const HostParameter& parameter : parameters) {
    if (parameter.name == name)
      return parameter;
    known += (known.empty() ? "" : ", ") + ("\"" + parameter.name + "\"");
  }
  throw HostError("unknown parameter \"" + std::string(name) + "\" (known: " + known + ")");
}

double NormalizedFromText(const AAX_IACFEffectParameters& effect, const HostParameter& parameter,
                          std::string_view text) {
  double normalized = 0.0;
  const AAX_Result result =
      effect.GetParameterValueFromString(parameter.id.c_str(), &normalized, HostString(std::string(text)));
  if (result != AAX_SUCCESS)
    throw HostError("parameter \"" + parameter.name + "\" does not take the text \"" + std::string(text) +
                    "\" (result " + std::to_string(result) + ")");
  return normalized;
}

void UpdateParameter(AAX_IACFEffectParameters& effect, const HostParameter& parameter, double normalized) {
  Check(effect.OnHostParamUpdate(parameter.id.c_str(), normalized, AAX_eUpdateSource_Parameter),
        "OnHostParamUpdate", parameter.id);
  Check(effect.GenerateCoefficients(), "GenerateCoefficients", parameter.id);
}

FinalValues ReadFinalValues(const AAX_IACFEffectParameters& effect, const std::vector<HostParameter>& parameters) {
  FinalValues final;
  for (const HostParameter& parameter : parameters) {
    if (parameter.masterBypass)
      continue;
    ParameterValue value;
    value.name = parameter.name;
    Check(effect.GetParameterNormalizedValue(parameter.id.c_str(), &value.normalized),
          "GetParameterNormalizedValue", parameter.id);
    value.value = value.normalized;
    HostString text;
    Check(effect.GetParameterValueString(parameter.id.c_str(), &text, kUnlimitedText), "GetParameterValueString",
          parameter.id);
    value.text = text.Text();
    final.values.push_back(std::move(value));
  }
  const std::vector<unsigned char> state = StateChunk(effect);
  if (state.size() >= kEditorStateBytes + 8 * final.values.size()) {
    final.fromStateChunk = true;
    for (size_t i = 0; i < final.values.size(); ++i)
      std::memcpy(&final.values[i].value, state.data() + kEditorStateBytes + 8 * i, sizeof(double));
  }
  return final;
}

} // namespace orvel::host
