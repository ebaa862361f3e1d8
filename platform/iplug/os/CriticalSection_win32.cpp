/*
 * Places a Win32 critical section in the class's byte storage. It is initialised at construction
 * and deleted at destruction, and Enter and Leave map to the system calls, which let the owning
 * thread enter again.
 */
#include "platform/iplug/os/CriticalSection.h"

#include <windows.h>

#include <new>

namespace iplug::os {

namespace {

// The build fails if the system's structure outgrows the storage or alignment declared in the
// header.
static_assert(sizeof(CRITICAL_SECTION) <= CriticalSection::kStorageBytes &&
              alignof(CRITICAL_SECTION) <= CriticalSection::kStorageAlignment);

CRITICAL_SECTION* Native(std::byte* storage) {
  return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

} // namespace

CriticalSection::CriticalSection() {
  InitializeCriticalSection(new (mStorage) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() {
  DeleteCriticalSection(Native(mStorage));
}

void CriticalSection::Enter() {
  EnterCriticalSection(Native(mStorage));
}

void CriticalSection::Leave() {
  LeaveCriticalSection(Native(mStorage));
}

} // namespace iplug::os
