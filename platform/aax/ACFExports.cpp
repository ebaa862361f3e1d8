/*
 * Defines the exported C entry points directly. Registration is wrapped in a catch-all and gets no
 * description callback. Startup and Shutdown install nothing and only answer ACF_OK.
 */
#include "platform/aax/ACFExports.h"

#include "platform/aax/AAXRegisterPlugin.h"
#include "platform/aax/CACFUnknown.h"

namespace {

// The class-factory entry's answer: objects come only from the registered creation procedures.
constexpr acfResult kNoClassFactory = -20009;

} // namespace

extern "C" {

ACF_EXPORT acfResult ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition) {
  // An exception must not unwind through the extern "C" boundary into the host; any throw becomes
  // E_UNEXPECTED.
  try {
    return AAXRegisterPlugin(host, pluginDefinition);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

ACF_EXPORT acfResult ACFRegisterComponent(IACFUnknown*, acfUInt32, IACFUnknown** component) {
  if (component)
    *component = nullptr;
  return ACF_OK;
}

ACF_EXPORT acfResult ACFGetClassFactory(IACFUnknown*, const acfIID*, const acfIID*, void** factory) {
  if (factory)
    *factory = nullptr;
  return kNoClassFactory;
}

ACF_EXPORT acfResult ACFCanUnloadNow() {
  // Reads the count that CACFUnknown keeps across the whole module, so any single live object
  // keeps the module loaded.
  return CACFUnknown::LiveObjectCount() == 0 ? ACF_OK : ACF_FALSE;
}

ACF_EXPORT acfResult ACFStartup(IACFUnknown*) {
  return ACF_OK;
}

ACF_EXPORT acfResult ACFShutdown(IACFUnknown*) {
  return ACF_OK;
}

ACF_EXPORT acfResult ACFGetSDKVersion(uint64_t* version) {
  if (!version)
    return ACF_E_POINTER;
  *version = kACFSDKVersion;
  return ACF_OK;
}

} // extern "C"
