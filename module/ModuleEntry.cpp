// The module's seven exports: the framework's entry points, with the plug-in's own description.
#include "host/EffectDescription.h"
#include "platform/aax/ACFEntryPoints.h"
#include "platform/aax/ACFExports.h"

extern "C" {

// Registration goes through the framework with the one-argument RegisterEffectDescription, which
// describes the effect from the plug-in's own name and channel-I/O constants.
ACF_EXPORT acfResult ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition) {
  return acf_entry::RegisterPlugin(host, pluginDefinition, &RegisterEffectDescription);
}

// This export and the five after it pass their arguments straight to the framework and return its
// result unchanged.
ACF_EXPORT acfResult ACFRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFUnknown** component) {
  return acf_entry::RegisterComponent(host, index, component);
}

ACF_EXPORT acfResult ACFGetClassFactory(IACFUnknown* host, const acfIID* classID, const acfIID* interfaceID,
                                        void** factory) {
  return acf_entry::GetClassFactory(host, classID, interfaceID, factory);
}

ACF_EXPORT acfResult ACFCanUnloadNow() {
  return acf_entry::CanUnloadNow();
}

ACF_EXPORT acfResult ACFStartup(IACFUnknown* host) {
  return acf_entry::Startup(host);
}

ACF_EXPORT acfResult ACFShutdown(IACFUnknown* host) {
  return acf_entry::Shutdown(host);
}

ACF_EXPORT acfResult ACFGetSDKVersion(uint64_t* version) {
  return acf_entry::GetSDKVersion(version);
}

} // extern "C"
