#pragma once

#include <atomic>
#include <cstdint>

#include "platform/aax/ACF.h"

// The SDK's reference-counted object base. Every object counts among the module's live objects
// from construction to destruction; the module may be unloaded when none is left.
class CACFUnknown {
public:
  CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;
  virtual ~CACFUnknown();

  // Live objects of this module, for ACFCanUnloadNow.
  static int32_t LiveObjectCount();

protected:
  acfUInt32 InternalAddRef();
  // The drop from 1 to 0 runs FinalRelease, then destroys the object on the calling thread.
  acfUInt32 InternalRelease();
  virtual void FinalRelease() {}

private:
  std::atomic<int32_t> mReferenceCount{0};
  static std::atomic<int32_t> sLiveObjects;
};
