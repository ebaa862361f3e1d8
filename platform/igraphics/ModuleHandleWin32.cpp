/*
 * Finds the module holding an address with GetModuleHandleExW; the unchanged-refcount flag means
 * the handle carries no reference to release.
 */
#include <windows.h>

#include "platform/igraphics/ModuleHandle.h"

namespace iplug::igraphics {

void* ModuleHandleOf(const void* address) {
  HMODULE module = nullptr;
  if (!address || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                          GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      static_cast<LPCWSTR>(address), &module))
    return nullptr;
  return module;
}

} // namespace iplug::igraphics
