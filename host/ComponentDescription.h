#pragma once

#include "host/EffectDescription.h"
#include "platform/aax/AAX.h"

struct AAX_IEffectDescriptor;

// Declares one channel configuration as a component of the effect: the render-info fields, the
// properties and the render callback. Returns 0; a failing host call, or a missing component
// descriptor or property map (-20004), leaves by AAX::Exception::ResultError at that call, with
// the component not added.
AAX_Result DescribeComponent(AAX_IEffectDescriptor* effect, const PluginSetupInfo& setupInfo);
