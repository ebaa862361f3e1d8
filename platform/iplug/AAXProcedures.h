#pragma once

#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_RenderInfo.h"

#include "platform/iplug/PlugInConfiguration.h"

namespace iplug {

class IPlugAAX;

// The plug-in's factory: the one place where its instances are made. Any host thread; failures of
// construction pass on as exceptions.
using PluginFactory = IPlugAAX* (*)(const InstanceInfo& info);

// A new plug-in instance from the factory as its AAX_IACFEffectParameters, or null.
IACFUnknown* AAX_CreateEffectParameters(PluginFactory factory);
// Creation procedure 0, made for the plug-in's factory by the plug-in's description.
template <PluginFactory Factory> IACFUnknown* AAX_CreateEffectParametersProc() {
  return AAX_CreateEffectParameters(Factory);
}
// Creation procedure 1: a new editor object (AAX_IACFEffectGUI).
IACFUnknown* AAX_CreateEffectGUI();
// The render callback, on the host's audio thread.
void AAX_RenderAudio(AAXRenderInfo* const instancesBegin[], const void* instancesEnd);

} // namespace iplug
