/*
 * Answers QueryInterface for both identifiers with one interface pointer and a new reference, and
 * routes AddRef and Release to CACFUnknown's counting, so the last Release destroys the instance.
 */
#pragma once

#include "platform/aax/AAX_IACFEffectParameters.h"
#include "platform/aax/CACFUnknown.h"

// The host interface joined to the SDK's reference counting.
class AAX_IEffectParameters : public AAX_IACFEffectParameters, public CACFUnknown {
public:
  acfResult QueryInterface(const acfIID& iid, void** out) override {
    if (!out)
      return ACF_E_POINTER;
    if (iid == IID_AAX_IEffectParameters || iid == IID_IACFUnknown) {
      *out = static_cast<AAX_IACFEffectParameters*>(this);
      InternalAddRef();
      return ACF_OK;
    }
    *out = nullptr;
    return ACF_E_NOINTERFACE;
  }
  acfUInt32 AddRef() override { return InternalAddRef(); }
  acfUInt32 Release() override { return InternalRelease(); }
};
