#include "platform/iplug/os/ModuleHandle.h"

#include <windows.h>

#include <atomic>

namespace {

// Linked into an executable no entry point runs, and the executable's own handle serves; in a
// library the entry point runs after this and keeps the library's.
std::atomic<HINSTANCE> gModule{GetModuleHandleW(nullptr)};

} // namespace

void* iplug::os::ModuleHandle() {
  return gModule.load(std::memory_order_relaxed);
}

// The library's entry point: keeps the handle on every call, for every reason, and never fails.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
  gModule.store(instance, std::memory_order_relaxed);
  return TRUE;
}
