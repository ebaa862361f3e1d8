#include "platform/igraphics/ModuleHandle.h"

#include <dlfcn.h>

namespace iplug::igraphics {

namespace {

// Cairo keeps caches of its own (of patterns, among others) in its static data and never frees
// them, and pixman, which it draws with, builds its table of implementations in its
// start-up code and never frees it. Unloaded together with this module, both would be leaked at
// every unload and built again at the next load, so both stay loaded once they are.
bool KeptLoaded(const char* library) {
  return dlopen(library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}
[[maybe_unused]] const bool kPixmanKeptLoaded = KeptLoaded("libpixman-1.so.0");
[[maybe_unused]] const bool kCairoKeptLoaded = KeptLoaded("libcairo.so.2");

} // namespace

void* ModuleHandleOf(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0)
    return nullptr;
  return info.dli_fbase;
}

} // namespace iplug::igraphics
