#include "platform/iplug/AAXProcedures.h"

#include "platform/iplug/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/IPlugAAX.h"

namespace iplug {

IACFUnknown* AAX_CreateEffectParameters(PluginFactory factory) {
  try {
    IPlugAAX* plug = factory(InstanceInfo{});
    return plug ? static_cast<AAX_IACFEffectParameters*>(plug) : nullptr;
  } catch (...) {
    // The factory has released what it allocated; the host is told there is no object.
    return nullptr;
  }
}

IACFUnknown* AAX_CreateEffectGUI() {
  try {
    return static_cast<AAX_IACFEffectGUI*>(new AAX_CEffectGUI_IPLUG);
  } catch (...) {
    return nullptr;
  }
}

void AAX_RenderAudio(AAXRenderInfo* const instancesBegin[], const void* instancesEnd) {
  const auto end = static_cast<AAXRenderInfo* const*>(instancesEnd);
  for (AAXRenderInfo* const* walk = instancesBegin; walk && walk < end; ++walk) {
    AAXRenderInfo* info = *walk;
    if (!info || !info->mInstanceData)
      continue;
    AAX_CIPlugParameters* effect = static_cast<const AAX_SIPlugPrivateData*>(info->mInstanceData)->mEffect;
    if (!effect)
      continue;
    // No synchronised parameters are declared, so the state number hands over nothing.
    effect->RenderAudio(info);
  }
}

} // namespace iplug
