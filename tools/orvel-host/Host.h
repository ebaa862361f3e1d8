#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/orvel-host/Collection.h"
#include "tools/orvel-host/HostServices.h"
#include "tools/orvel-host/Module.h"
#include "tools/orvel-host/RegistrationRecord.h"

namespace orvel::host {

// The object the host hands to the module's entry points: it answers the collection and the
// trace and assertion services.
class HostObject final : public IACFUnknown {
public:
  HostObject(HostCollection& collection, HostServices& services)
      : mCollection(collection), mServices(services) {}

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }
  int32_t References() const { return mReferences.Count(); }

private:
  HostReferenceCount mReferences;
  HostCollection& mCollection;
  HostServices& mServices;
};

// One loaded module with the host's objects around it, on the host's main thread. Instances
// made from its registration must be gone before the host is.
class Host {
public:
  // Loads and starts the module; throws HostError when either fails. Traces and assertion
  // reports go to the log (none when null).
  Host(std::string modulePath, std::ostream* log);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Calls ACFRegisterPlugin the first time and returns what the module declared.
  const RegistrationRecord& Register();
  // Register(), and the effect to instantiate; throws HostError when registration failed.
  const EffectRecord& RegisteredEffect();

  Module& LoadedModule() { return mModule; }
  HostServices& Services() { return mServices; }
  HostCollection& Collection() { return mCollection; }
  IACFUnknown* Object() { return &mObject; }

private:
  HostServices mServices;
  HostCollection mCollection;
  HostObject mObject;
  IACFUnknown* mDefinition = nullptr;
  std::optional<RegistrationRecord> mRegistration;
  // Declared last, so it is unloaded before the host objects it may still point to go.
  Module mModule;
};

} // namespace orvel::host
