#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/orvel-host/Module.h"
#include "tools/orvel-host/host-side/RegistrationHost.h"
#include "tools/orvel-host/host-side/RegistrationRecord.h"

namespace orvel::host {

// One loaded module with the host's objects around it, on the host's main thread. Instances
// made from its registration must be gone before the host is.
class Host {
public:
  // Loads and starts the module; throws HostError when either fails. Traces and assertion
  // reports are echoed to echo (none when null).
  Host(std::string modulePath, std::ostream* echo);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Calls ACFRegisterPlugin the first time and returns what the module declared.
  const RegistrationRecord& Register();
  // Register(), and the effect to instantiate; throws HostError when registration failed.
  const EffectRecord& RegisteredEffect();

  Module& LoadedModule() { return mModule; }
  // The host object with its log, collection and services; plan failures here before Register.
  RegistrationHost& Registration() { return mRegistration; }
  HostServices& Services() { return mRegistration.Services(); }
  HostCollection& Collection() { return mRegistration.Collection(); }

private:
  RegistrationHost mRegistration;
  IACFUnknown* mDefinition = nullptr;
  std::optional<RegistrationRecord> mRecord;
  // Declared last, so it is unloaded before the host objects it may still point to go.
  Module mModule;
};

} // namespace orvel::host
