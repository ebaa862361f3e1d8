#include "platform/iplug/os/ModuleHandle.h"

#include <dlfcn.h>

void* iplug::os::ModuleHandle() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&iplug::os::ModuleHandle), &info) == 0)
    return nullptr;
  return info.dli_fbase;
}
