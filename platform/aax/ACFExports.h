#pragma once

#include <cstdint>

#include "platform/aax/ACF.h"

// The module's entry points, the only symbols it exports; the host finds them by name and calls them
// from its loading thread.

#if defined(_WIN32)
#define ACF_EXPORT __declspec(dllexport)
#else
#define ACF_EXPORT __attribute__((visibility("default")))
#endif

// What ACFGetSDKVersion reports: the version of this host interface, 16 bits each for major, minor,
// revision and build, the major in the most significant bits.
constexpr uint64_t kACFSDKVersion = 0x0001000000000000ull;

extern "C" {

// Describes the plug-in to the host; the plug-in definition is stored through pluginDefinition.
ACF_EXPORT acfResult ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition);
// This module registers no components of its own: answers ACF_OK and clears the out-pointer.
ACF_EXPORT acfResult ACFRegisterComponent(IACFUnknown* host, acfUInt32 index, IACFUnknown** component);
// Objects come from the creation procedures, not from class factories: answers -20009.
ACF_EXPORT acfResult ACFGetClassFactory(IACFUnknown* host, const acfIID* classID, const acfIID* interfaceID,
                                        void** factory);
// ACF_OK when no object of the module is alive, else ACF_FALSE.
ACF_EXPORT acfResult ACFCanUnloadNow();
ACF_EXPORT acfResult ACFStartup(IACFUnknown* host);
ACF_EXPORT acfResult ACFShutdown(IACFUnknown* host);
// Stores kACFSDKVersion; ACF_E_POINTER for a null pointer.
ACF_EXPORT acfResult ACFGetSDKVersion(uint64_t* version);

} // extern "C"

using ACFRegisterPluginProc = acfResult (*)(IACFUnknown*, IACFUnknown**);
using ACFRegisterComponentProc = acfResult (*)(IACFUnknown*, acfUInt32, IACFUnknown**);
using ACFGetClassFactoryProc = acfResult (*)(IACFUnknown*, const acfIID*, const acfIID*, void**);
using ACFCanUnloadNowProc = acfResult (*)();
using ACFStartupProc = acfResult (*)(IACFUnknown*);
using ACFShutdownProc = acfResult (*)(IACFUnknown*);
using ACFGetSDKVersionProc = acfResult (*)(uint64_t*);
