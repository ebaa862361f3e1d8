#pragma once

#include <cstdint>
#include <string>

#include "platform/aax/ACF.h"
#include "platform/aax/ACFExports.h"

namespace orvel::host {

// The plug-in module, mapped into the host and reached only through its seven exports.
class Module {
public:
  // Maps the module file at path (a path with a "/", so that the loader searches nothing) and
  // finds all seven exports (the host calls five of them); throws HostError naming what failed.
  explicit Module(std::string path);
  // Unloads the module if it can be unloaded; otherwise leaves it mapped.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::string& Path() const { return mPath; }
  bool Loaded() const { return mHandle != nullptr; }

  // ACFStartup with the host object, which the module may keep until Unload.
  acfResult Startup(IACFUnknown* host);
  acfResult RegisterPlugin(IACFUnknown* host, IACFUnknown** pluginDefinition) const;
  acfResult CanUnloadNow() const;
  acfResult GetSDKVersion(uint64_t* version) const;

  // ACFShutdown after a successful startup, then, when the module allows it (ACFCanUnloadNow gives
  // ACF_OK), unmaps it. Returns whether the module is unmapped; a refusing module stays loaded.
  bool Unload();

private:
  std::string mPath;
  void* mHandle = nullptr;
  IACFUnknown* mStartedWith = nullptr;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};

} // namespace orvel::host
