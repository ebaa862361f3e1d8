/*
 * Counts references per object and live objects per module, both with atomics.
 */
#include "platform/aax/CACFUnknown.h"

std::atomic<int32_t> CACFUnknown::sLiveObjects{0};

CACFUnknown::CACFUnknown() {
  sLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

CACFUnknown::~CACFUnknown() {
  // Acquire-release ordering pairs with LiveObjectCount's acquire load, so a zero read follows
  // finished destructors.
  sLiveObjects.fetch_sub(1, std::memory_order_acq_rel);
}

int32_t CACFUnknown::LiveObjectCount() {
  return sLiveObjects.load(std::memory_order_acquire);
}

acfUInt32 CACFUnknown::InternalAddRef() {
  return static_cast<acfUInt32>(mReferenceCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

acfUInt32 CACFUnknown::InternalRelease() {
  // Acquire-release ordering lets the thread that reaches zero see every other thread's writes
  // before it deletes the object.
  const int32_t remaining = mReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0) {
    FinalRelease();
    delete this;
  }
  return static_cast<acfUInt32>(remaining);
}
