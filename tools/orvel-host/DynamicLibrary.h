#pragma once

#include <filesystem>
#include <string>

namespace orvel::host {

// A shared library mapped into the host's process: dlopen on POSIX, LoadLibraryW on Windows.
// Each call that fails leaves the system's reason in `error`.

// The library's handle, or null.
void* OpenLibrary(const std::string& path, std::string& error);
// The address of an exported symbol, or null.
void* FindSymbol(void* library, const char* name, std::string& error);
// Unmaps the library; false when the system refuses.
bool CloseLibrary(void* library);
// The file of the running program, or an empty path when the system does not say.
std::filesystem::path ExecutablePath();

} // namespace orvel::host
