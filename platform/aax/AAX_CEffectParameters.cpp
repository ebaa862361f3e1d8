/*
 * Supplies the SDK's default plug-in side of the host interface. Initialize takes the host's
 * services, initialises the parameter manager with the automation delegate and calls the virtual
 * SetUpHostParameters to fill it. Queries are answered against the manager through AnswerAbout. An
 * update runs ApplyToHostParameter and then FinishHostParamUpdate, which marks the identifier's
 * packets dirty and counts the change; GenerateCoefficients later sends the packets through the
 * controller.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <cmath>

#include "platform/aax/AAX_CString.h"

namespace {

constexpr const char* kMasterBypassID = "MasterBypassID";

// Every query about one host parameter: an unknown identifier, then a missing output, is refused.
template <class Out, class Answer>
AAX_Result AnswerAbout(const AAX_IParameter* parameter, Out* out, Answer answer) {
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  // answer writes into the caller's output and cannot fail, so every call that reaches it
  // succeeds.
  answer(*parameter, *out);
  return AAX_SUCCESS;
}

} // namespace

// Releases the parameters before the host interfaces, as DropHostState does, even when
// Uninitialize was never called.
AAX_CEffectParameters::~AAX_CEffectParameters() {
  DropHostState();
}

void AAX_CEffectParameters::DropHostState() {
  // Parameters go first: deleting one unregisters it from the automation delegate, which must
  // still be held at that moment. Only then are the interfaces released.
  mParameterManager.Uninitialize();
  mController.Reset();
  mAutomationDelegate.Reset();
  mTransport.Reset();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* iController) {
  if (!iController)
    return AAX_ERROR_NULL_OBJECT;
  // Dropping first releases the parameters and references that a previous Initialize took, so a
  // repeated call does not hold them twice.
  DropHostState();
  mController.Acquire(*iController, IID_AAX_IController);
  mAutomationDelegate.Acquire(*iController, IID_AAX_IAutomationDelegate);
  mTransport.Acquire(*iController, IID_AAX_ITransport);
  // The manager takes the delegate pointer as it is now, which is null when the host gave none.
  // SetUpHostParameters runs afterwards, adding its parameters to a manager that already has it.
  mParameterManager.Initialize(mAutomationDelegate.Get());

  // Its result becomes Initialize's result. A failure leaves the services taken, for Uninitialize
  // or the destructor to release.
  return SetUpHostParameters();
}

AAX_Result AAX_CEffectParameters::Uninitialize() {
  DropHostState();
  return AAX_SUCCESS;
}

// The base adds no parameters; a plug-in builds its own in its override.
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
  return AnswerAbout(mParameterManager.GetParameter(index), id,
                     [](const AAX_IParameter& p, AAX_IString& out) { out.Set(p.Identifier()); });
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_IString* name) const {
  return AnswerAbout(FindParameter(id), name,
                     [](const AAX_IParameter& p, AAX_IString& out) { out.Set(p.Name()); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id,
                                                            AAX_CBoolean* automatable) const {
  return AnswerAbout(FindParameter(id), automatable,
                     [](const AAX_IParameter& p, AAX_CBoolean& out) { out = p.Automatable() ? 1 : 0; });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const {
  return AnswerAbout(FindParameter(id), steps,
                     [](const AAX_IParameter& p, int32_t& out) { out = p.GetNumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const {
  return AnswerAbout(FindParameter(id), type,
                     [](const AAX_IParameter& p, AAX_EParameterType& out) { out = p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_IString* text,
                                                          int32_t maxLength) const {
  return AnswerAbout(FindParameter(id), text, [maxLength](const AAX_IParameter& p, AAX_IString& out) {
    AAX_CString shown;
    p.GetValueString(maxLength, &shown);
    out.Set(shown.Get());
  });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double normalized,
                                                              AAX_IString* text, int32_t maxLength) const {
  // NaN is refused only for a known identifier, so an unknown one still answers
  // AAX_ERROR_INVALID_PARAMETER_ID, as in every query.
  if (FindParameter(id) && std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  return AnswerAbout(FindParameter(id), text, [=](const AAX_IParameter& p, AAX_IString& out) {
    AAX_CString shown;
    p.GetStringFromNormalizedValue(normalized, maxLength, &shown);
    out.Set(shown.Get());
  });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* normalized,
                                                              const AAX_IString& text) const {
  // understood stays false when AnswerAbout refuses, but the refusal's own code is returned then.
  // Only a found parameter and output with text that does not parse give
  // AAX_ERROR_INVALID_STRING_CONVERSION.
  bool understood = false;
  const AAX_Result result =
      AnswerAbout(FindParameter(id), normalized, [&](const AAX_IParameter& p, double& out) {
        understood = p.GetNormalizedValueFromString(AAX_CString(text.Get()), &out);
      });
  return result == AAX_SUCCESS && !understood ? AAX_ERROR_INVALID_STRING_CONVERSION : result;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const {
  return AnswerAbout(FindParameter(id), normalized,
                     [](const AAX_IParameter& p, double& out) { out = p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                     double* normalized) const {
  return AnswerAbout(FindParameter(id), normalized,
                     [](const AAX_IParameter& p, double& out) { out = p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double normalized) {
  AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  // The value is limited before the request, so 1.3 asks for 1.0 and -0.2 asks for 0.
  parameter->SetNormalizedValue(AAX_LimitNormalizedValue(normalized));
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ApplyToHostParameter(AAX_CParamID id, double& normalized) {
  AAX_IParameter* const parameter = FindParameter(id);
  if (!parameter)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (std::isnan(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  // The limited value is written back through the reference, so the caller goes on with it: 1.2
  // becomes 1.0 both here and in what an override such as Orvel's maps to its own parameter.
  normalized = AAX_LimitNormalizedValue(normalized);
  parameter->UpdateNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FinishHostParamUpdate(AAX_CParamID id) {
  // The change is counted even when SetDirty fails, and SetDirty's result is still what the update
  // returns.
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
  // The sum is limited before the update: 0.9 + 0.25 gives 1.0. A NaN value or delta makes sum
  // NaN, which passes both limits and is refused by OnHostParamUpdate.
  double sum = normalized + delta;
  if (sum > 1.0)
    sum = 1.0;
  if (sum < 0.0)
    sum = 0.0;
  // Because the call is virtual, an overriding OnHostParamUpdate handles relative updates too.
  return OnHostParamUpdate(id, sum, AAX_eUpdateSource_Unspecified);
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const {
  if (!changes)
    return AAX_ERROR_NULL_OBJECT;
  // Relaxed order is enough because only the count itself is read. Once the counter wraps past the
  // int32_t maximum it reads negative, and the output is left as it was.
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
  // Without a controller, nothing is dispatched and 0 is returned.
  return controller ? mPacketDispatcher.Dispatch(*controller) : AAX_SUCCESS;
}
