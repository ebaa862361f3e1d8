/*
 * Builds one plug-in instance. The controller gets the sample rate and the component's stem
 * formats, then the object of creation procedure 0 is asked for its effect parameters, initialised
 * with the services' unknown, and asked for its first coefficients. Each failure releases what was
 * taken so far, in reverse order, before throwing HostError.
 */
#include "tools/orvel-host/Instance.h"

#include <string>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

int32_t StemFormat(const ComponentRecord& component, AAX_EProperty property) {
  // A component without the property counts as having no stem format.
  return component.PropertyValue(property).value_or(AAX_eStemFormat_None);
}

} // namespace

Instance::Instance(const EffectRecord& effect, const ComponentRecord& component, float sampleRate)
    : mServices(InstanceSetup{sampleRate, StemFormat(component, AAX_eProperty_InputStemFormat),
                              StemFormat(component, AAX_eProperty_OutputStemFormat)}) {
  const AAX_CCreateObjectProc create = effect.Procedure(kAAX_ProcPtrID_Create_EffectParameters);
  if (!create)
    throw HostError("the module registered no creation procedure 0");
  mObject = create();
  if (!mObject)
    throw HostError("creation procedure 0 made no object");
  // This is the host's own reference on the object, dropped in the destructor and on every failure
  // path below.
  mObject->AddRef();

  void* effectParameters = nullptr;
  // Either a failing result or a null pointer counts as missing; only the object reference is held
  // at this point, so only it is released.
  if (mObject->QueryInterface(IID_AAX_IEffectParameters, &effectParameters) != ACF_OK || !effectParameters) {
    mObject->Release();
    throw HostError("the object of creation procedure 0 has no effect parameters");
  }
  mEffect = static_cast<AAX_IACFEffectParameters*>(effectParameters);
  mServices.Automation().GrantRequestsTo(mEffect);

  const AAX_Result result = mEffect->Initialize(mServices.Unknown());
  if (result != AAX_SUCCESS) {
    mEffect->Release();
    mObject->Release();
    throw HostError("the instance's Initialize failed with result " + std::to_string(result));
  }
  // As a host does before the first block, so that the data ports hold their first packets.
  const AAX_Result coefficients = mEffect->GenerateCoefficients();
  if (coefficients != AAX_SUCCESS) {
    // Initialize succeeded, so it is undone before both references go.
    mEffect->Uninitialize();
    mEffect->Release();
    mObject->Release();
    throw HostError("the instance's GenerateCoefficients failed with result " + std::to_string(coefficients));
  }
}

// The order matters: Uninitialize runs while the effect is still held, then the automation is
// handed null in place of the effect, and only after that are the references dropped.
Instance::~Instance() {
  mEffect->Uninitialize();
  mServices.Automation().GrantRequestsTo(nullptr);
  mEffect->Release();
  mObject->Release();
}

} // namespace orvel::host
