/*
 * Supplies the bodies behind the module's exports. Registration runs the given description inside
 * a catch-all. Component and class-factory requests are turned away with cleared out-pointers.
 * Unloading is allowed only when the live-object count reaches zero. Startup and Shutdown install
 * and remove the host services.
 */
#include "platform/aax/ACFEntryPoints.h"

#include "platform/aax/AAXRegisterPlugin.h"
#include "platform/aax/AAX_HostServices.h"
#include "platform/aax/ACFExports.h"
#include "platform/aax/CACFUnknown.h"

namespace {

// The class-factory entry's answer: objects come only from the registered creation procedures.
constexpr acfResult kNoClassFactory = -20009;

} // namespace

namespace acf_entry {

acfResult RegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition, DescribeEffects describe) {
  // No exception may cross into the host, so any throw is turned into E_UNEXPECTED.
  try {
    return AAXRegisterPlugin(host, pluginDefinition, describe);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

acfResult RegisterComponent(IACFUnknown*, acfUInt32, IACFUnknown** component) {
  if (component)
    *component = nullptr;
  return ACF_OK;
}

acfResult GetClassFactory(IACFUnknown*, const acfIID*, const acfIID*, void** factory) {
  if (factory)
    *factory = nullptr;
  // Clearing *factory first means a caller that checks only the pointer still sees no factory.
  return kNoClassFactory;
}

acfResult CanUnloadNow() {
  return CACFUnknown::LiveObjectCount() == 0 ? ACF_OK : ACF_FALSE;
}

acfResult Startup(IACFUnknown* host) {
  AAX_CHostServices::Install(host);
  return ACF_OK;
}

acfResult Shutdown(IACFUnknown* host) {
  // Removes the services that Startup installed for the same host object.
  AAX_CHostServices::Uninstall(host);
  return ACF_OK;
}

acfResult GetSDKVersion(uint64_t* version) {
  if (!version)
    return ACF_E_POINTER;
  *version = kACFSDKVersion;
  return ACF_OK;
}

} // namespace acf_entry
