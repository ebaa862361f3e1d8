#pragma once

#include <atomic>
#include <cstdint>

#include "platform/aax/ACF.h"

namespace orvel::host {

// The host owns every object it hands to the module; the module's references only count, so the
// host can tell whether the module still holds one. An object never deletes itself.
class HostReferenceCount {
public:
  acfUInt32 Add() { return static_cast<acfUInt32>(mCount.fetch_add(1, std::memory_order_relaxed) + 1); }
  acfUInt32 Drop() { return static_cast<acfUInt32>(mCount.fetch_sub(1, std::memory_order_acq_rel) - 1); }
  // Negative when the module released more references than it took.
  int32_t Count() const { return mCount.load(std::memory_order_acquire); }

private:
  std::atomic<int32_t> mCount{0};
};

// Hands out one of the host's interfaces through a QueryInterface out-pointer, with a reference.
template <class Interface> acfResult HandOut(Interface* object, void** out) {
  object->AddRef();
  *out = static_cast<void*>(object);
  return ACF_OK;
}

inline acfResult NoInterface(void** out) {
  if (!out)
    return ACF_E_POINTER;
  *out = nullptr;
  return ACF_E_NOINTERFACE;
}

} // namespace orvel::host
