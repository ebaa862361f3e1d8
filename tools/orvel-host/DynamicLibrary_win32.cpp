#include "tools/orvel-host/DynamicLibrary.h"

#include <windows.h>

#include <algorithm>

#include "tools/orvel-host/WindowsError.h"

namespace orvel::host {

namespace {

// UTF-8 with either kind of slash; the loader takes back-slashes only.
std::wstring SystemPath(const std::string& path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

} // namespace

void* OpenLibrary(const std::string& path, std::string& error) {
  // A file that is no library must fail with an error, not with a message box.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE library = LoadLibraryW(SystemPath(path).c_str());
  // Named as dlerror names it.
  if (!library)
    error = path + ": " + LastWindowsError();
  SetThreadErrorMode(previousMode, nullptr);
  return library;
}

void* FindSymbol(void* library, const char* name, std::string& error) {
  const FARPROC symbol = GetProcAddress(static_cast<HMODULE>(library), name);
  if (!symbol)
    error = LastWindowsError();
  return reinterpret_cast<void*>(symbol);
}

bool CloseLibrary(void* library) {
  return FreeLibrary(static_cast<HMODULE>(library)) != 0;
}

std::filesystem::path ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      return {};
    if (length < path.size())
      return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

} // namespace orvel::host
