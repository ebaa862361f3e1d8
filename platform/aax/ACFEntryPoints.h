#pragma once

#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

struct AAX_ICollection;

// The framework's side of the module's seven exports. The module defines the exports themselves and
// hands registration the plug-in's description; each runs on the host thread that calls the export.
namespace acf_entry {

using DescribeEffects = AAX_Result (*)(AAX_ICollection* collection);

acfResult RegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition, DescribeEffects describe);
acfResult RegisterComponent(IACFUnknown* host, acfUInt32 index, IACFUnknown** component);
acfResult GetClassFactory(IACFUnknown* host, const acfIID* classID, const acfIID* interfaceID,
                          void** factory);
acfResult CanUnloadNow();
acfResult Startup(IACFUnknown* host);
acfResult Shutdown(IACFUnknown* host);
acfResult GetSDKVersion(uint64_t* version);

} // namespace acf_entry
