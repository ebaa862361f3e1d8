/*
 * Loads a plug-in module file and resolves its required exports into typed function pointers, then
 * wraps calls to them. The handle is stored only after every export is found; each failure after
 * opening closes the library before throwing. Startup records the host object on success, so that
 * Unload can shut the module down before asking whether it may be unmapped. The destructor runs
 * Unload, so a module that refuses stays mapped.
 */
#include "tools/orvel-host/Module.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "tools/orvel-host/DynamicLibrary.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// On a miss this closes the handle before throwing, because the constructor has not stored it in
// mHandle yet and the destructor of a half-built Module never runs.
void* RequireExport(void* handle, const std::string& path, const char* name) {
  std::string error;
  void* symbol = FindSymbol(handle, name, error);
  if (!symbol) {
    CloseLibrary(handle);
    throw HostError("the module " + path + " lacks the export " + name + ": " + error);
  }
  return symbol;
}

// Deduces the function pointer type from the member it fills, so each lookup is cast to that
// member's Proc type.
template <class Proc> void FindExport(void* handle, const std::string& path, const char* name, Proc& proc) {
  proc = reinterpret_cast<Proc>(RequireExport(handle, path, name));
}

} // namespace

Module::Module(std::string path) : mPath(std::move(path)) {
  std::error_code status;
  if (!std::filesystem::exists(SystemPath(mPath), status))
    throw HostError("cannot load the module " + mPath + ": no such file");
  // With the error_code overloads these checks give false instead of throwing on a filesystem
  // error, and the loader then reports its own failure.
  if (std::filesystem::is_directory(SystemPath(mPath), status))
    throw HostError("cannot load the module " + mPath + ": it is a folder, not a file");
  std::string error;
  void* handle = OpenLibrary(mPath, error);
  if (!handle)
    throw HostError("cannot load the module " + mPath + ": " + error);
  FindExport(handle, mPath, "ACFRegisterPlugin", mRegisterPlugin);
  // These two exports must be present but are not kept; the returned pointer is discarded.
  RequireExport(handle, mPath, "ACFRegisterComponent");
  RequireExport(handle, mPath, "ACFGetClassFactory");
  FindExport(handle, mPath, "ACFCanUnloadNow", mCanUnloadNow);
  FindExport(handle, mPath, "ACFStartup", mStartup);
  FindExport(handle, mPath, "ACFShutdown", mShutdown);
  FindExport(handle, mPath, "ACFGetSDKVersion", mGetSDKVersion);
  // Set last, so Loaded() and Unload() see a handle only for a module whose exports were all
  // found.
  mHandle = handle;
}

Module::~Module() {
  Unload();
}

acfResult Module::Startup(IACFUnknown* host) {
  const acfResult result = mStartup(host);
  // Only a successful startup is remembered, so ACFShutdown runs only for a module that accepted
  // the host.
  if (result == ACF_OK)
    mStartedWith = host;
  return result;
}

acfResult Module::RegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition) const {
  return mRegisterPlugin(host, pluginDefinition);
}

acfResult Module::CanUnloadNow() const {
  return mCanUnloadNow();
}

acfResult Module::GetSDKVersion(uint64_t* version) const {
  return mGetSDKVersion(version);
}

bool Module::Unload() {
  if (!mHandle)
    return true;
  // The host object goes away with this host, so the module lets go of it whether or not it can
  // be unmapped.
  if (mStartedWith)
    mShutdown(std::exchange(mStartedWith, nullptr));
  // A refusal returns false with mHandle still set; a later Unload asks again without a second
  // shutdown, since mStartedWith was already cleared.
  if (mCanUnloadNow() != ACF_OK)
    return false;
  const bool closed = CloseLibrary(mHandle);
  // Cleared even when CloseLibrary fails, so the return value is the only trace of a failed close
  // and the destructor does not retry.
  mHandle = nullptr;
  return closed;
}

} // namespace orvel::host
