/*
 * The POSIX library loader, built on dlopen, dlsym and dlclose; each failure carries dlerror's
 * text.
 */
#include "tools/orvel-host/DynamicLibrary.h"

#include <dlfcn.h>

namespace orvel::host {

namespace {

std::string LastLoaderError() {
  const char* text = dlerror();
  return text ? text : "unknown loader error";
}

} // namespace

void* OpenLibrary(const std::string& path, std::string& error) {
  // RTLD_NOW makes a missing dependency fail here rather than at a later call, and RTLD_LOCAL
  // keeps the module's symbols out of the global namespace.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library)
    error = LastLoaderError();
  return library;
}

void* FindSymbol(void* library, const char* name, std::string& error) {
  // This clears any stale error, so the text read after dlsym belongs to this lookup.
  dlerror();
  void* symbol = dlsym(library, name);
  if (!symbol)
    error = LastLoaderError();
  return symbol;
}

bool CloseLibrary(void* library) {
  return dlclose(library) == 0;
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace orvel::host
