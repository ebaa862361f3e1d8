#include "platform/igraphics/ModuleHandle.h"

#include <dlfcn.h>

namespace iplug::igraphics {

void* ModuleHandleOf(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0)
    return nullptr;
  return info.dli_fbase;
}

void* ThisModuleHandle() {
  // Any object of this file lies in the module that links the toolkit.
  static const char marker = 0;
  return ModuleHandleOf(&marker);
}

} // namespace iplug::igraphics
