/*
 * Places a std::recursive_mutex in the class's byte storage at construction and destroys it in the
 * destructor. Enter and Leave forward to its lock and unlock.
 */
#include "platform/iplug/os/CriticalSection.h"

#include <mutex>
#include <new>

namespace iplug::os {

namespace {

static_assert(sizeof(std::recursive_mutex) <= CriticalSection::kStorageBytes &&
              alignof(std::recursive_mutex) <= CriticalSection::kStorageAlignment);

std::recursive_mutex* Native(std::byte* storage) {
  // std::launder gives a usable pointer to the mutex built in the byte array by placement new.
  return std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

} // namespace

CriticalSection::CriticalSection() {
  new (mStorage) std::recursive_mutex;
}

CriticalSection::~CriticalSection() {
  Native(mStorage)->~recursive_mutex();
}

void CriticalSection::Enter() {
  Native(mStorage)->lock();
}

void CriticalSection::Leave() {
  Native(mStorage)->unlock();
}

} // namespace iplug::os
