#include "tools/orvel-host/Host.h"

#include <string>
#include <utility>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

acfResult HostObject::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_AAX_ICollection)
    return HandOut(static_cast<AAX_ICollection*>(&mCollection), out);
  if (iid == IID_AAX_IHostServices)
    return HandOut(static_cast<AAX_IHostServices*>(&mServices), out);
  if (iid == IID_IACFUnknown)
    return HandOut(static_cast<IACFUnknown*>(this), out);
  return NoInterface(out);
}

Host::Host(std::string modulePath, std::ostream* log)
    : mServices(log), mObject(mCollection, mServices), mModule(std::move(modulePath)) {
  const acfResult result = mModule.Startup(&mObject);
  if (result != ACF_OK)
    throw HostError("the module's ACFStartup failed with result " + std::to_string(result));
}

Host::~Host() {
  if (mDefinition)
    mDefinition->Release();
}

const RegistrationRecord& Host::Register() {
  if (mRegistration)
    return *mRegistration;
  const acfResult result = mModule.RegisterPlugin(&mObject, &mDefinition);
  RegistrationRecord record = mCollection.Record();
  record.result = result;
  record.definitionHandedOut = mDefinition == &mCollection.Definition();
  mRegistration = std::move(record);
  return *mRegistration;
}

const EffectRecord& Host::RegisteredEffect() {
  const RegistrationRecord& registration = Register();
  if (registration.result != ACF_OK)
    throw HostError("the module's registration failed with result " + std::to_string(registration.result));
  const EffectRecord* effect = registration.MainEffect();
  if (!effect || !effect->effectId)
    throw HostError("the module's registration added no effect");
  return *effect;
}

} // namespace orvel::host
