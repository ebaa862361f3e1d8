#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/ACF.h"

struct AAX_ICollection;

// Registration on the thread that calls the module's ACFRegisterPlugin. Reaches the host's collection
// (and, when offered, its trace and assertion services) through the host object, has the plug-in
// describe itself (describe: declares its effects on the collection; 0 on success) and hands back the
// collection's plug-in definition through the out-pointer, which a failing description leaves as it
// was. A failure code or an exception is traced to the host and answered with an AAX result.
AAX_Result AAXRegisterPlugin(IACFUnknown* hostUnknown, IACFUnknown** pluginDefinition,
                             AAX_Result (*describe)(AAX_ICollection* collection));
