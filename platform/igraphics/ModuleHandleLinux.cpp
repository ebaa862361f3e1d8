#include "platform/igraphics/ModuleHandle.h"

#include <dlfcn.h>

namespace iplug::igraphics {

namespace {

// pixman, which Cairo draws with, builds its table of implementations in its start-up code and
// never frees it. Unloaded together with this module, that table would be leaked at every unload
// and built again at the next load, so pixman stays loaded once it is.
[[maybe_unused]] const bool kPixmanKeptLoaded =
    dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;

} // namespace

void* ModuleHandleOf(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0)
    return nullptr;
  return info.dli_fbase;
}

} // namespace iplug::igraphics
