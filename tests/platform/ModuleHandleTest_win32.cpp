/*
 * Checks that DllMain stores its instance handle as the module handle for every reason code.
 * Afterwards it puts the earlier handle back, so later code sees the real module again.
 */
#include "platform/iplug/os/ModuleHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

// Gives distinct non-null handle values for n from 1; here they are only compared.
HINSTANCE FakeHandle(std::uintptr_t n) {
  return reinterpret_cast<HINSTANCE>(n * 0x10000);
}

TEST(ModuleHandle, TheEntryPointKeepsTheHandleOnEveryCall) {
  void* const before = iplug::os::ModuleHandle();
  std::uintptr_t n = 1;
  for (const DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    SCOPED_TRACE(reason);
    EXPECT_TRUE(DllMain(FakeHandle(n), reason, nullptr));
    EXPECT_EQ(iplug::os::ModuleHandle(), FakeHandle(n));
    ++n;
  }
  DllMain(static_cast<HINSTANCE>(before), DLL_PROCESS_ATTACH, nullptr);
}

} // namespace
