/*
 * Starts the module at construction and registers it at most once, keeping what the host
 * collection gathered along with the registration's result. RegisteredEffect builds on Register
 * and turns a failed registration, or one without an effect, into a HostError.
 */
#include "tools/orvel-host/Host.h"

#include <string>
#include <utility>

#include "tools/orvel-host/HostError.h"

namespace orvel::host {

Host::Host(std::string modulePath, std::ostream* echo) : mRegistration(echo), mModule(std::move(modulePath)) {
  const acfResult result = mModule.Startup(&mRegistration);
  if (result != ACF_OK)
    throw HostError("the module's ACFStartup failed with result " + std::to_string(result));
}

Host::~Host() {
  if (mDefinition)
    mDefinition->Release();
}

const RegistrationRecord& Host::Register() {
  // A failed registration is cached too, so later calls return the same failing record and never
  // call the module again.
  if (mRecord)
    return *mRecord;
  // mDefinition receives the module's definition object, which the destructor releases when it is
  // non-null.
  const acfResult result = mModule.RegisterPlugin(&mRegistration, &mDefinition);
  RegistrationRecord record = Collection().Record();
  record.result = result;
  // True only when the object the module handed out is the collection's own definition.
  record.definitionHandedOut = mDefinition == &Collection().Definition();
  mRecord = std::move(record);
  return *mRecord;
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
