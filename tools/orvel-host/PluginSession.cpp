/*
 * Finds the module file and builds a session around it. The session's members are built in
 * declaration order, each from the one before. The host loads and registers the module, the
 * component is chosen from its registered effect by channel count, the instance is made from both,
 * and the parameters are listed from the instance.
 */
#include "tools/orvel-host/PluginSession.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tools/orvel-host/DynamicLibrary.h"
#include "tools/orvel-host/FilePath.h"
#include "tools/orvel-host/HostError.h"

namespace orvel::host {

namespace {

// An installed host takes the module installed with it; one in its build folder the module built
// beside it.
std::string DefaultModule() {
  std::error_code error;
  // The error_code overload keeps a missing or unreadable path from throwing, and any failure
  // falls back to the built-in default.
  const std::filesystem::path installed = ExecutablePath().parent_path() / ORVEL_INSTALLED_MODULE;
  if (std::filesystem::is_regular_file(installed, error))
    return Utf8Path(installed.lexically_normal());
  return ORVEL_DEFAULT_MODULE;
}

const ComponentRecord& ComponentFor(Host& host, int channels) {
  const EffectRecord& effect = host.RegisteredEffect();
  if (const ComponentRecord* component = effect.ComponentFor(channels))
    return *component;
  // Collects the input channel counts of the added components for the message, such as "1 or 2",
  // or gives "none" when no component was added.
  std::string counts;
  for (const ComponentRecord& component : effect.components)
    if (component.added)
      counts += (counts.empty() ? "" : " or ") + std::to_string(component.InputChannels());
  throw HostError("the module has no component for " + std::to_string(channels) + " channels; it takes " +
                  (counts.empty() ? "none" : counts));
}

} // namespace

PluginSession::PluginSession(const std::string& modulePath, int channels, float sampleRate,
                             const Console& console)
    : mHost(modulePath, console.Echo()), mComponent(ComponentFor(mHost, channels)),
      mInstance(mHost.RegisteredEffect(), mComponent, sampleRate),
      mParameters(ListParameters(mInstance.Effect())) {}

std::string ModuleFile(const std::string& named) {
  std::string path = named;
  if (path.empty()) {
    const char* fromEnvironment = std::getenv("ORVEL_MODULE");
    // An ORVEL_MODULE set to an empty string counts as unset.
    path = fromEnvironment && *fromEnvironment ? fromEnvironment : DefaultModule();
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(SystemPath(path), error);
  // A path that cannot be made absolute is returned as named.
  return error ? path : Utf8Path(absolute);
}

} // namespace orvel::host
