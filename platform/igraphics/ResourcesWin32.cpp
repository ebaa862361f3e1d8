#include <windows.h>

#include <string>

#include "platform/igraphics/Resources.h"

namespace iplug::igraphics {

namespace {

// Resource names and types are ASCII here; upper case, as the resource compiler stores them.
std::wstring UpperWide(const char* text) {
  std::wstring wide;
  for (const char* c = text; *c; ++c)
    wide.push_back(
        static_cast<wchar_t>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : static_cast<unsigned char>(*c)));
  return wide;
}

} // namespace

std::optional<ModuleResource> FindModuleResource(void* module, const char* type, const char* name) {
  if (!module || !type || !name)
    return std::nullopt;
  const auto instance = static_cast<HMODULE>(module);
  const std::wstring stored = L"\"" + UpperWide(name) + L"\"";
  HRSRC info = FindResourceExW(instance, UpperWide(type).c_str(), stored.c_str(),
                               static_cast<WORD>(kResourceLanguage));
  if (!info)
    return std::nullopt;
  const DWORD size = SizeofResource(instance, info);
  HGLOBAL loaded = size == 0 ? nullptr : LoadResource(instance, info);
  // An empty resource has no bytes to lock.
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (size != 0 && !data)
    return std::nullopt;
  return ModuleResource{static_cast<const unsigned char*>(data), size};
}

} // namespace iplug::igraphics
