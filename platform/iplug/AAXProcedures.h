#pragma once

#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_RenderInfo.h"

namespace iplug {

// Creation procedure 0: a new plug-in instance's AAX_IACFEffectParameters, or null.
IACFUnknown* AAX_CreateEffectParameters();
// Creation procedure 1: a new editor object (AAX_IACFEffectGUI).
IACFUnknown* AAX_CreateEffectGUI();
// The render callback, on the host's audio thread.
void AAX_RenderAudio(AAXRenderInfo* const instancesBegin[], const void* instancesEnd);

} // namespace iplug
