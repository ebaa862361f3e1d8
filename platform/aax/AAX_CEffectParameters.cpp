#include "platform/aax/AAX_CEffectParameters.h"

#include <cmath>

#include "platform/aax/AAX_CString.h"

namespace {

constexpr const char* kMasterBypassID = "MasterBypassID";

} // namespace

AAX_CEffectParameters::~AAX_CEffectParameters() {
  DropHostState();
}

void AAX_CEffectParameters::DropHostState() {
  mParameterManager.Uninitialize();
  mController.Reset();
  mAutomationDelegate.Reset();
  mTransport.Reset();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* iController) {
  if (!iController)
    return AAX_ERROR_NULL_OBJECT;
  DropHostState();
  mController.Acquire(*iController, IID_AAX_IController);
  mAutomationDelegate.Acquire(*iController, IID_AAX_IAutomationDelegate);
  mTransport.Acquire(*iController, IID_AAX_ITransport);
  mParameterManager.Initialize(mAutomationDelegate.Get());

  return SetUpHostParameters();
}

AAX_Result AAX_CEffectParameters::Uninitialize() {
  DropHostState();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetUpHostParameters() {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const {
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* id) const {
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  id->Set(FindParameter(kMasterBypassID) ? kMasterBypassID : "");
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id) const {
  const AAX_IParameter* const parameter = mParameterManager.GetParameter(index);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!id)
    return AAX_ERROR_NULL_OBJECT;
  id->Set(parameter->Identifier());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_IString* name) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  name->Set(parameter->Name());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id,
                                                            AAX_CBoolean* automatable) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!automatable)
    return AAX_ERROR_NULL_OBJECT;
  *automatable = parameter->Automatable() ? 1 : 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!steps)
    return AAX_ERROR_NULL_OBJECT;
  *steps = parameter->GetNumberOfSteps();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!type)
    return AAX_ERROR_NULL_OBJECT;
  *type = parameter->GetType();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                                          int32_t maxLength) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!text)
    return AAX_ERROR_NULL_OBJECT;
  AAX_CString shown;
  parameter->GetValueString(maxLength, &shown);
  text->Set(shown.Get());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double normalized,
                                                              AAX_IString* text, int32_t maxLength) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!text)
    return AAX_ERROR_NULL_OBJECT;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  AAX_CString shown;
  parameter->GetStringFromNormalizedValue(normalized, maxLength, &shown);
  text->Set(shown.Get());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* normalized,
                                                              const AAX_IString& text) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalized)
    return AAX_ERROR_NULL_OBJECT;
  if (!parameter->GetNormalizedValueFromString(AAX_CString(text.Get()), normalized))
    return AAX_ERROR_INVALID_STRING_CONVERSION;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalized)
    return AAX_ERROR_NULL_OBJECT;
  *normalized = parameter->GetNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                     double* normalized) const {
  const AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalized)
    return AAX_ERROR_NULL_OBJECT;
  *normalized = parameter->GetNormalizedDefaultValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double normalized) {
  AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  parameter->SetNormalizedValue(AAX_LimitNormalizedValue(normalized));
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ApplyToHostParameter(AAX_CParamID id, double& normalized) {
  AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  normalized = AAX_LimitNormalizedValue(normalized);
  parameter->UpdateNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FinishHostParamUpdate(AAX_CParamID id) {
  const AAX_Result result = mPacketDispatcher.SetDirty(id);
  CountChange();
  return result;
}

AAX_Result AAX_CEffectParameters::OnHostParamUpdate(AAX_CParamID id, double normalized,
                                                    AAX_EUpdateSource /*source*/) {
  if (const AAX_Result result = ApplyToHostParameter(id, normalized); result != AAX_SUCCESS)
    return result;
  return FinishHostParamUpdate(id);
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative(AAX_CParamID id, double delta) {
  double normalized = 0.0;
  if (const AAX_Result result = GetParameterNormalizedValue(id, &normalized); result != AAX_SUCCESS)
    return result;
  double sum = normalized + delta;
  if (sum > 1.0)
    sum = 1.0;
  if (sum < 0.0)
    sum = 0.0;
  return OnHostParamUpdate(id, sum, AAX_eUpdateSource_Unspecified);
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const {
  if (!changes)
    return AAX_ERROR_NULL_OBJECT;
  const int32_t count = mNumberOfChanges.load(std::memory_order_relaxed);
  if (count >= 0)
    *changes = count;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const {
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ChunkIdAtIndex(int32_t /*index*/, AAX_CTypeID* chunkID) const {
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  *chunkID = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::ChunkByteSize(AAX_CTypeID /*chunkID*/, uint32_t* size) const {
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::WriteChunk(AAX_CTypeID /*chunkID*/, HostChunkRecord* /*chunk*/) const {
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::RestoreChunk(AAX_CTypeID /*chunkID*/, const HostChunkRecord* /*chunk*/) {
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::CompareChunkWithState(const HostChunkRecord* /*chunk*/,
                                                        AAX_CBoolean* equal) const {
  if (!equal)
    return AAX_ERROR_NULL_OBJECT;
  *equal = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex /*field*/, void* /*data*/,
                                                 uint32_t /*size*/) const {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients() {
  AAX_IController* const controller = Controller();
  return controller ? mPacketDispatcher.Dispatch(*controller) : AAX_SUCCESS;
}
