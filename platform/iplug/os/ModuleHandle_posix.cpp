#include "platform/iplug/os/ModuleHandle.h"

#include <dlfcn.h>

#include <atomic>

namespace {

void* MappedBaseOfThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&MappedBaseOfThisLibrary), &info) == 0)
    return nullptr;
  return info.dli_fbase;
}

// Kept when the library is loaded, as the Windows entry point keeps its handle.
std::atomic<void*> gModule{MappedBaseOfThisLibrary()};

} // namespace

void* iplug::os::ModuleHandle() {
  return gModule.load(std::memory_order_relaxed);
}
