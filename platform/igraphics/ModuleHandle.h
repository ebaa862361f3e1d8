#pragma once

#include "platform/iplug/os/ModuleHandle.h"

namespace iplug::igraphics {

// The handle of the loaded module (shared library or executable) that holds `address`: the base
// address at which the system mapped it, or null when the address lies in no module. Linux only,
// where the embedded resource tables are registered by module.
void* ModuleHandleOf(const void* address);

// The handle of the module that the toolkit is linked into: the one its entry point kept.
inline void* ThisModuleHandle() {
  return iplug::os::ModuleHandle();
}

} // namespace iplug::igraphics
